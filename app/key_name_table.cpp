#include "app/key_name_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/dos_text.h"
#include "platform/sjis.h"

namespace {

constexpr std::size_t RECORD_TOKENS = 6;
constexpr std::size_t KEY_NAME_MAX_BYTES = KEY_NAME_SIZE - 1;

/// A name longer than the field keeps what fits, never half of a two-byte character.
std::string_view fitName(std::string_view name) { return platform::sjisPrefixWithin(name, KEY_NAME_MAX_BYTES); }

/// A scan code beyond 16 bits is held at the nearest 16-bit value, so that it can never
/// masquerade as a real key by wrapping round.
std::int16_t clampToInt16(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

std::string_view KeyNameEntry::text() const { return std::string_view(name.data(), std::strlen(name.data())); }

std::int16_t KeyNameTable::loadKeyNames(const char* fileName) {
    const auto content = platform::readDosTextFile(fileName);
    if (!content) {
        return -1;
    }
    platform::TextReader reader(*content);
    // A record counts only when all six tokens are there and the first is a number; the first
    // record that is not complete ends the table. Records beyond the table's capacity are left.
    while (static_cast<std::size_t>(keyNameCount) < KEY_NAME_CAPACITY) {
        std::string_view tokens[RECORD_TOKENS];
        std::size_t read = 0;
        while (read < RECORD_TOKENS) {
            const auto token = reader.readToken();
            if (!token) {
                break;
            }
            tokens[read++] = *token;
        }
        if (read < RECORD_TOKENS) {
            break;
        }
        const auto scanCode = platform::parseCInteger(tokens[0], 0);
        if (!scanCode) {
            break;
        }
        KeyNameEntry& entry = keyNames[static_cast<std::size_t>(keyNameCount)];
        entry.scanCode = clampToInt16(scanCode->value);
        entry.name.fill(0);
        const std::string_view name = fitName(tokens[5]);
        std::copy(name.begin(), name.end(), entry.name.begin());
        ++keyNameCount;
    }
    return 0;
}

std::optional<std::string_view> KeyNameTable::find(std::uint8_t scanCode) const {
    // Every entry is looked at: when several carry the same scan code, the last one wins.
    std::optional<std::string_view> found;
    for (std::int16_t i = 0; i < keyNameCount; ++i) {
        const KeyNameEntry& entry = keyNames[static_cast<std::size_t>(i)];
        if (entry.scanCode == static_cast<std::int16_t>(scanCode)) {
            found = entry.text();
        }
    }
    return found;
}

bool KeyNameTable::hasName(std::string_view name) const {
    for (std::int16_t i = 0; i < keyNameCount; ++i) {
        if (keyNames[static_cast<std::size_t>(i)].text() == name) {
            return true;
        }
    }
    return false;
}
