// The key-name table read from a file of any bytes: at most 50 entries, every name at most 9
// bytes inside its field with its terminator and no white space, and every lookup answering
// with a name of the table; a second load keeps to the capacity. Each token counts as a scan code
// exactly when strtoll (base 0) takes all of it, with the value strtoll gives.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/key_name_table.h"
#include "fuzz_support.h"

namespace {

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void checkTable(const KeyNameTable& table) {
    FUZZ_CHECK(table.keyNameCount >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(table.keyNameCount) <= KEY_NAME_CAPACITY);
    for (std::int16_t i = 0; i < table.keyNameCount; ++i) {
        const KeyNameEntry& entry = table.keyNames[static_cast<std::size_t>(i)];
        FUZZ_CHECK(entry.name[KEY_NAME_SIZE - 1] == '\0');
        const std::string_view name = entry.text();
        FUZZ_CHECK(name.size() <= KEY_NAME_SIZE - 1);
        for (const char c : name) {
            FUZZ_CHECK(!isCSpace(c));
        }
        const auto found = table.find(static_cast<std::uint8_t>(entry.scanCode));
        if (entry.scanCode >= 0 && entry.scanCode <= 0xFF) {
            FUZZ_CHECK(found.has_value());
            FUZZ_CHECK(table.hasName(*found));
        }
    }
}

/// parseScanCode against strtoll for the first tokens of the input.
void checkScanCodes(std::string_view text) {
    std::size_t at = 0;
    for (int tokens = 0; tokens < 12 && at < text.size(); ++tokens) {
        while (at < text.size() && isCSpace(text[at])) {
            ++at;
        }
        std::size_t end = at;
        while (end < text.size() && !isCSpace(text[end])) {
            ++end;
        }
        if (end == at) {
            return;
        }
        const std::string token(text.substr(at, end - at));
        at = end;
        if (token.find('\0') != std::string::npos) {
            continue;  // a C string would end at the NUL: strtoll cannot see the whole token
        }
        char* stop = nullptr;
        errno = 0;
        const long long expected = std::strtoll(token.c_str(), &stop, 0);
        const bool whole = stop != token.c_str() && *stop == '\0';
        const auto parsed = parseScanCode(token);
        FUZZ_CHECK(parsed.has_value() == whole);
        if (parsed) {
            FUZZ_CHECK(*parsed == expected);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkScanCodes(fuzz::asText(data, size));
    fuzz::writeFile("ravik.dat", fuzz::asText(data, size));
    KeyNameTable table;
    FUZZ_CHECK(table.loadKeyNames("ravik.dat") == 0);
    checkTable(table);
    // A second load goes on filling the same table and still keeps to its capacity.
    FUZZ_CHECK(table.loadKeyNames("ravik.dat") == 0);
    checkTable(table);
    return 0;
}
