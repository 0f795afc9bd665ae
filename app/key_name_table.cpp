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
std::string_view fitName(std::string_view name) {
    return platform::sjisPrefixWithin(name, KEY_NAME_MAX_BYTES);
}

/// A scan code beyond 16 bits is held at the nearest 16-bit value, so that it can never
/// masquerade as a real key by wrapping round.
std::int16_t clampToInt16(std::int64_t value) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
}

/// The line (from 1) of a position in the text, counting on from an earlier position.
class LineCounter {
  public:
    explicit LineCounter(std::string_view text) : text_(text) {}
    std::size_t lineAt(std::size_t position) {
        for (; counted_ < position && counted_ < text_.size(); ++counted_) {
            if (text_[counted_] == '\n') {
                ++line_;
            }
        }
        return line_;
    }

  private:
    std::string_view text_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
};

}  // namespace

std::optional<std::int64_t> parseScanCode(std::string_view token) {
    const auto number = platform::parseCInteger(token, 0);
    if (!number || number->length != token.size()) {
        return std::nullopt;
    }
    return number->value;
}

std::string_view KeyNameEntry::text() const {
    return std::string_view(name.data(), std::strlen(name.data()));
}

std::int16_t KeyNameTable::loadKeyNames(const char* fileName) {
    loadReport = {};
    platform::FileRead<platform::TeacherText> file = platform::readTeacherFile(fileName);
    loadReport.status = platform::readStatus(file);
    if (!file) {
        return -1;
    }
    const std::string content = std::move(file->text);
    loadReport.file = std::move(file).value();
    platform::TextReader reader(content);
    LineCounter lines(content);
    // A record counts only when all six tokens are there and the first is wholly a number; the
    // first record that is not complete ends the table. Records beyond the table's capacity are
    // left. Wherever loading stops before the end of the file, the report says so.
    for (;;) {
        reader.skipSpace();
        if (reader.atEnd()) {
            break;
        }
        const std::size_t recordLine = lines.lineAt(reader.position());
        std::string_view tokens[RECORD_TOKENS];
        std::size_t read = 0;
        while (read < RECORD_TOKENS) {
            const auto token = reader.readToken();
            if (!token) {
                break;
            }
            tokens[read++] = *token;
        }
        if (static_cast<std::size_t>(keyNameCount) >= KEY_NAME_CAPACITY) {
            loadReport.stop = KeyNameStop{KeyNameStopReason::TABLE_FULL, recordLine, std::string(tokens[0])};
            break;
        }
        if (read < RECORD_TOKENS) {
            loadReport.stop =
                KeyNameStop{KeyNameStopReason::INCOMPLETE_RECORD, recordLine, std::string(tokens[0])};
            break;
        }
        const auto scanCode = parseScanCode(tokens[0]);
        if (!scanCode) {
            loadReport.stop =
                KeyNameStop{KeyNameStopReason::NOT_A_NUMBER, recordLine, std::string(tokens[0])};
            break;
        }
        KeyNameEntry& entry = keyNames[static_cast<std::size_t>(keyNameCount)];
        entry.scanCode = clampToInt16(*scanCode);
        entry.name.fill(0);
        const std::string_view name = fitName(tokens[5]);
        std::copy(name.begin(), name.end(), entry.name.begin());
        loadReport.records.push_back({recordLine, std::string(tokens[5]), std::string(tokens[1])});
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
