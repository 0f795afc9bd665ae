#pragma once
// One key event: the key (scan) code, the character code, and the shift state when it was read.

#include <cstdint>

/// Modifier bits of a key event. SHIFT always sets both shift bits together.
constexpr std::uint8_t MOD_SHIFT_1 = 0x01;
constexpr std::uint8_t MOD_SHIFT_2 = 0x02;
constexpr std::uint8_t MOD_CTRL = 0x04;
constexpr std::uint8_t MOD_GRPH = 0x08;
constexpr std::uint8_t MOD_CAPS = 0x10;
constexpr std::uint8_t MOD_KANA = 0x20;
/// The bits that take part in equality and the text form: the keys held, not the locks.
constexpr std::uint8_t MOD_HELD_KEYS = MOD_SHIFT_1 | MOD_SHIFT_2 | MOD_CTRL | MOD_GRPH;

class KeyDataObj {
  public:
    /// Modifiers 0; scan and character code are set by the first assignment.
    KeyDataObj() = default;
    KeyDataObj(std::uint8_t scanCode, std::uint8_t charCode, std::uint8_t modifiers)
        : scanCode(scanCode), charCode(charCode), modifiers(modifiers) {}

    /// Same key with the same keys held; the character code and the locks take no part.
    friend bool operator==(const KeyDataObj& a, const KeyDataObj& b) {
        return a.scanCode == b.scanCode && (a.modifiers & MOD_HELD_KEYS) == (b.modifiers & MOD_HELD_KEYS);
    }

    std::uint8_t scanCode = 0;
    std::uint8_t charCode = 0;
    std::uint8_t modifiers = 0;
};
