#pragma once
// The spoken key names, from "ravik.dat" in the current directory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

constexpr std::size_t KEY_NAME_CAPACITY = 50;
/// A name holds at most 9 bytes and its terminator.
constexpr std::size_t KEY_NAME_SIZE = 10;

/// "ｴｽｹｰﾌﾟ": the name that, with Shift, stops practice and challenges.
constexpr std::string_view ESCAPE_KEY_NAME{"\xB4\xBD\xB9\xB0\xCC\xDF"};

struct KeyNameEntry {
    std::int16_t scanCode = 0;
    std::array<char, KEY_NAME_SIZE> name{};
    std::string_view text() const;
};

class KeyNameTable {
public:
    /// 0 when the file was read, −1 when it could not be opened (the table stays empty).
    /// Records past the 50th are left out; a longer name keeps its first 9 bytes (never half
    /// a two-byte character); a longer discarded token is simply discarded.
    std::int16_t loadKeyNames(const char* fileName = "ravik.dat");
    /// The name of the last entry with this scan code, or none.
    std::optional<std::string_view> find(std::uint8_t scanCode) const;
    /// Whether some entry carries this name.
    bool hasName(std::string_view name) const;

    std::array<KeyNameEntry, KEY_NAME_CAPACITY> keyNames{};
    std::int16_t keyNameCount = 0;
};
