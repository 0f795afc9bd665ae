#pragma once
// The PC-9801 keyboard as its BIOS reports it: the key codes of every key, the character tables
// chosen by the shift status, the other key codes some keys report while SHIFT or CTRL is held,
// and the reverse (which key, with or without SHIFT, types a given character). Both keyboard
// backends make their key presses here, so the same key always gives the same codes.
//
// Table choice when several shift keys are held: CTRL wins over GRPH, GRPH over カナ, カナ over
// CAPS; SHIFT then selects the shifted half of the カナ, CAPS or normal table.
// GRPH: the machine's graphic symbols have no Shift JIS form, so every key gives 00 under GRPH.
// CTRL: letters and @ [ ¥ ] ^ _ give their control codes; ESC, BS, TAB, RETURN and SPACE keep
// theirs; every other key gives 00.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/key_buffer.h"

namespace platform::pc98 {

// Key codes (what the BIOS reports in AH).
constexpr std::uint8_t KEY_ESC = 0x00;
constexpr std::uint8_t KEY_1 = 0x01;  // KEY_1 … KEY_9 are 01–09
constexpr std::uint8_t KEY_2 = 0x02;
constexpr std::uint8_t KEY_3 = 0x03;
constexpr std::uint8_t KEY_4 = 0x04;
constexpr std::uint8_t KEY_5 = 0x05;
constexpr std::uint8_t KEY_6 = 0x06;
constexpr std::uint8_t KEY_7 = 0x07;
constexpr std::uint8_t KEY_8 = 0x08;
constexpr std::uint8_t KEY_9 = 0x09;
constexpr std::uint8_t KEY_0 = 0x0A;
constexpr std::uint8_t KEY_MINUS = 0x0B;
constexpr std::uint8_t KEY_CARET = 0x0C;
constexpr std::uint8_t KEY_YEN = 0x0D;
constexpr std::uint8_t KEY_BS = 0x0E;
constexpr std::uint8_t KEY_TAB = 0x0F;
constexpr std::uint8_t KEY_Q = 0x10;
constexpr std::uint8_t KEY_W = 0x11;
constexpr std::uint8_t KEY_E = 0x12;
constexpr std::uint8_t KEY_R = 0x13;
constexpr std::uint8_t KEY_T = 0x14;
constexpr std::uint8_t KEY_Y = 0x15;
constexpr std::uint8_t KEY_U = 0x16;
constexpr std::uint8_t KEY_I = 0x17;
constexpr std::uint8_t KEY_O = 0x18;
constexpr std::uint8_t KEY_P = 0x19;
constexpr std::uint8_t KEY_AT = 0x1A;
constexpr std::uint8_t KEY_LEFT_BRACKET = 0x1B;
constexpr std::uint8_t KEY_RETURN = 0x1C;
constexpr std::uint8_t KEY_A = 0x1D;
constexpr std::uint8_t KEY_S = 0x1E;
constexpr std::uint8_t KEY_D = 0x1F;
constexpr std::uint8_t KEY_F = 0x20;
constexpr std::uint8_t KEY_G = 0x21;
constexpr std::uint8_t KEY_H = 0x22;
constexpr std::uint8_t KEY_J = 0x23;
constexpr std::uint8_t KEY_K = 0x24;
constexpr std::uint8_t KEY_L = 0x25;
constexpr std::uint8_t KEY_SEMICOLON = 0x26;
constexpr std::uint8_t KEY_COLON = 0x27;
constexpr std::uint8_t KEY_RIGHT_BRACKET = 0x28;
constexpr std::uint8_t KEY_Z = 0x29;
constexpr std::uint8_t KEY_X = 0x2A;
constexpr std::uint8_t KEY_C = 0x2B;
constexpr std::uint8_t KEY_V = 0x2C;
constexpr std::uint8_t KEY_B = 0x2D;
constexpr std::uint8_t KEY_N = 0x2E;
constexpr std::uint8_t KEY_M = 0x2F;
constexpr std::uint8_t KEY_COMMA = 0x30;
constexpr std::uint8_t KEY_PERIOD = 0x31;
constexpr std::uint8_t KEY_SLASH = 0x32;
constexpr std::uint8_t KEY_UNDERSCORE = 0x33;
constexpr std::uint8_t KEY_SPACE = 0x34;
constexpr std::uint8_t KEY_XFER = 0x35;
constexpr std::uint8_t KEY_ROLL_UP = 0x36;
constexpr std::uint8_t KEY_ROLL_DOWN = 0x37;
constexpr std::uint8_t KEY_INS = 0x38;
constexpr std::uint8_t KEY_DEL = 0x39;
constexpr std::uint8_t KEY_UP = 0x3A;
constexpr std::uint8_t KEY_LEFT = 0x3B;
constexpr std::uint8_t KEY_RIGHT = 0x3C;
constexpr std::uint8_t KEY_DOWN = 0x3D;
constexpr std::uint8_t KEY_HOME_CLR = 0x3E;
constexpr std::uint8_t KEY_HELP = 0x3F;
constexpr std::uint8_t KEY_PAD_MINUS = 0x40;
constexpr std::uint8_t KEY_PAD_SLASH = 0x41;
constexpr std::uint8_t KEY_PAD_7 = 0x42;
constexpr std::uint8_t KEY_PAD_8 = 0x43;
constexpr std::uint8_t KEY_PAD_9 = 0x44;
constexpr std::uint8_t KEY_PAD_ASTERISK = 0x45;
constexpr std::uint8_t KEY_PAD_4 = 0x46;
constexpr std::uint8_t KEY_PAD_5 = 0x47;
constexpr std::uint8_t KEY_PAD_6 = 0x48;
constexpr std::uint8_t KEY_PAD_PLUS = 0x49;
constexpr std::uint8_t KEY_PAD_1 = 0x4A;
constexpr std::uint8_t KEY_PAD_2 = 0x4B;
constexpr std::uint8_t KEY_PAD_3 = 0x4C;
constexpr std::uint8_t KEY_PAD_EQUALS = 0x4D;
constexpr std::uint8_t KEY_PAD_0 = 0x4E;
constexpr std::uint8_t KEY_PAD_COMMA = 0x4F;
constexpr std::uint8_t KEY_PAD_PERIOD = 0x50;
constexpr std::uint8_t KEY_NFER = 0x51;
constexpr std::uint8_t KEY_VF1 = 0x52;
constexpr std::uint8_t KEY_VF2 = 0x53;
constexpr std::uint8_t KEY_VF3 = 0x54;
constexpr std::uint8_t KEY_VF4 = 0x55;
constexpr std::uint8_t KEY_VF5 = 0x56;
constexpr std::uint8_t KEY_STOP = 0x60;
constexpr std::uint8_t KEY_COPY = 0x61;
constexpr std::uint8_t KEY_F1 = 0x62;  // KEY_F1 … KEY_F10 are 62–6B
constexpr std::uint8_t KEY_F10 = 0x6B;
constexpr std::uint8_t KEY_SHIFT = 0x70;
constexpr std::uint8_t KEY_CAPS = 0x71;
constexpr std::uint8_t KEY_KANA = 0x72;
constexpr std::uint8_t KEY_GRPH = 0x73;
constexpr std::uint8_t KEY_CTRL = 0x74;

/// The codes f1–f10 report with SHIFT (82–8B) and with CTRL (92–9B), and the other keys'.
constexpr std::uint8_t KEY_SHIFT_F1 = 0x82;
constexpr std::uint8_t KEY_CTRL_F1 = 0x92;
constexpr std::uint8_t KEY_SHIFT_XFER = 0xA5;
constexpr std::uint8_t KEY_CTRL_XFER = 0xB5;
constexpr std::uint8_t KEY_SHIFT_NFER = 0xA1;
constexpr std::uint8_t KEY_CTRL_NFER = 0xB1;
constexpr std::uint8_t KEY_SHIFT_HOME_CLR = 0xAE;

/// One key of the keyboard: its code and the label on its key top (UTF-8, for people).
struct KeyInfo {
    std::uint8_t keyCode;
    std::string_view label;
};

/// Every key of the keyboard, in key-code order.
std::span<const KeyInfo> allKeys();

/// The key with this code, or nothing when no key has it.
std::optional<KeyInfo> keyInfo(std::uint8_t keyCode);

/// The five shift keys and locks: they only change the shift status.
constexpr bool isShiftKey(std::uint8_t keyCode) {
    return keyCode >= KEY_SHIFT && keyCode <= KEY_CTRL;
}

/// False for the keys that never enter the key buffer: the shift keys, and STOP and COPY, which
/// raise their own interrupts instead.
constexpr bool entersKeyBuffer(std::uint8_t keyCode) {
    return !isShiftKey(keyCode) && keyCode != KEY_STOP && keyCode != KEY_COPY;
}

/// The character tables of the keyboard BIOS.
enum class KeyTable : std::uint8_t { NORMAL, SHIFT, CAPS, SHIFT_CAPS, KANA, KANA_SHIFT, GRPH, CTRL };

/// The table the BIOS uses for this shift status (SHIFT_STATUS_* bits).
KeyTable tableFor(std::uint8_t shiftStatus);

/// The character code of a key in a table; 00 for a key without a character there.
std::uint8_t charCodeFor(std::uint8_t keyCode, KeyTable table);

/// The key code reported for a key pressed with this shift status (f1–f10, XFER, NFER, HOME/CLR
/// report other codes with SHIFT or CTRL; CTRL wins when both are held).
std::uint8_t reportedKeyCode(std::uint8_t keyCode, std::uint8_t shiftStatus);

/// The key whose press reports this code: f1–f10, XFER, NFER and HOME/CLR for the codes they
/// report with SHIFT or CTRL, every other code itself.
std::uint8_t physicalKeyCode(std::uint8_t reportedCode);

/// The key-buffer entry a key press makes with this shift status, which the entry keeps.
KeyPress keyPressFor(std::uint8_t keyCode, std::uint8_t shiftStatus);

/// How to type a character: which key, and whether SHIFT (or, for a control code no key gives
/// alone, CTRL) is held with it.
struct KeyStroke {
    std::uint8_t keyCode;
    bool shift;
    bool ctrl;
    bool operator==(const KeyStroke&) const = default;
};

/// The key stroke that types this character with the locks in this state, as a learner would
/// type it: a key of the main keyboard without SHIFT, then with SHIFT, then the keypad, then
/// CTRL with a key; among keys the lowest code. Nothing for 00 or a character no key gives in
/// this state.
std::optional<KeyStroke> keyStrokeFor(std::uint8_t charCode, bool capsLock, bool kanaLock);

}  // namespace platform::pc98
