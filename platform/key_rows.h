#pragma once
// How a keyboard's character tables are written: one row per key with its key-top label and the
// character it types in each table, so that a table reads as the key tops do. Shared by the
// keyboards of platform/keyboard_layout.h; nothing outside the keyboard tables includes it.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform::key_rows {

/// The JIS X 0201 byte of one half-width katakana written in UTF-8 (U+FF61 … U+FF9F are
/// bytes A1–DF).
consteval std::uint8_t kana(std::string_view utf8) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(utf8[i])); };
    const unsigned codePoint = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if (utf8.size() != 3 || codePoint < 0xFF61 || codePoint > 0xFF9F) {
        throw "not a half-width katakana";
    }
    return static_cast<std::uint8_t>(codePoint - 0xFF61 + 0xA1);
}

constexpr std::uint8_t NONE = 0x00;
/// Marks a table entry that is the same as another table's: a key without a kana of its own
/// types its normal character under カナ, and SHIFT changes only some kana.
constexpr int SAME = -1;

struct KeyRow {
    std::uint8_t keyCode;
    std::string_view label;
    std::uint8_t normal;
    std::uint8_t shifted;
    int kana;         ///< SAME: as normal
    int kanaShifted;  ///< SAME: as kana
    std::uint8_t ctrl;
};

constexpr KeyRow row(std::uint8_t code, std::string_view label, std::uint8_t normal, std::uint8_t shifted,
                     int kanaByte = SAME, int kanaShifted = SAME, std::uint8_t ctrl = NONE) {
    return {code, label, normal, shifted, kanaByte, kanaShifted, ctrl};
}
/// A key that gives the same character in every table but GRPH (and CTRL when told).
constexpr KeyRow plain(std::uint8_t code, std::string_view label, std::uint8_t character,
                       bool keepsUnderCtrl) {
    return {code, label, character, character, SAME, SAME, keepsUnderCtrl ? character : NONE};
}
/// A key without a character.
constexpr KeyRow silent(std::uint8_t code, std::string_view label) {
    return plain(code, label, NONE, false);
}
/// A letter key: lower case, upper case with SHIFT or CAPS, its control code with CTRL.
constexpr KeyRow letter(std::uint8_t code, char upper, int kanaByte = SAME, int kanaShifted = SAME) {
    constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto index = static_cast<std::size_t>(upper - 'A');
    return {code,
            LETTERS.substr(index, 1),
            static_cast<std::uint8_t>(upper + 0x20),
            static_cast<std::uint8_t>(upper),
            kanaByte,
            kanaShifted,
            static_cast<std::uint8_t>(upper - 'A' + 1)};
}

/// One keyboard's table from its parts (its own rows, rows it shares with another keyboard), in
/// key-code order.
template <std::size_t... N>
constexpr std::array<KeyRow, (N + ...)> inKeyCodeOrder(const std::array<KeyRow, N>&... parts) {
    std::array<KeyRow, (N + ...)> all{};
    auto at = all.begin();
    ((at = std::ranges::copy(parts, at).out), ...);
    std::ranges::sort(all, {}, &KeyRow::keyCode);
    return all;
}

/// The rows of the PC-9801 keyboard, the Japanese 106/109 keyboard and the US 104 keyboard, each
/// in key-code order.
std::span<const KeyRow> pc98Rows();
std::span<const KeyRow> jisRows();
std::span<const KeyRow> usRows();

}  // namespace platform::key_rows
