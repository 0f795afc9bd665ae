#include "devices/sdl/sdl_key_map.h"

#include "platform/pc98_keyboard.h"

namespace platform {

using namespace pc98;

std::optional<std::uint8_t> pc98KeyForScancode(SDL_Scancode scancode) {
    // Letters and digits: SDL numbers them in order, as the PC-9801 numbers its rows.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        return static_cast<std::uint8_t>(KEY_1 + (scancode - SDL_SCANCODE_1));
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
        return static_cast<std::uint8_t>(KEY_F1 + (scancode - SDL_SCANCODE_F1));
    }
    switch (scancode) {
        // clang-format off
        case SDL_SCANCODE_Q: return KEY_Q;
        case SDL_SCANCODE_W: return KEY_W;
        case SDL_SCANCODE_E: return KEY_E;
        case SDL_SCANCODE_R: return KEY_R;
        case SDL_SCANCODE_T: return KEY_T;
        case SDL_SCANCODE_Y: return KEY_Y;
        case SDL_SCANCODE_U: return KEY_U;
        case SDL_SCANCODE_I: return KEY_I;
        case SDL_SCANCODE_O: return KEY_O;
        case SDL_SCANCODE_P: return KEY_P;
        case SDL_SCANCODE_A: return KEY_A;
        case SDL_SCANCODE_S: return KEY_S;
        case SDL_SCANCODE_D: return KEY_D;
        case SDL_SCANCODE_F: return KEY_F;
        case SDL_SCANCODE_G: return KEY_G;
        case SDL_SCANCODE_H: return KEY_H;
        case SDL_SCANCODE_J: return KEY_J;
        case SDL_SCANCODE_K: return KEY_K;
        case SDL_SCANCODE_L: return KEY_L;
        case SDL_SCANCODE_Z: return KEY_Z;
        case SDL_SCANCODE_X: return KEY_X;
        case SDL_SCANCODE_C: return KEY_C;
        case SDL_SCANCODE_V: return KEY_V;
        case SDL_SCANCODE_B: return KEY_B;
        case SDL_SCANCODE_N: return KEY_N;
        case SDL_SCANCODE_M: return KEY_M;

        // The symbol keys where the 106/109 layout has them.
        case SDL_SCANCODE_MINUS: return KEY_MINUS;
        case SDL_SCANCODE_EQUALS: return KEY_CARET;
        case SDL_SCANCODE_INTERNATIONAL3: return KEY_YEN;
        case SDL_SCANCODE_LEFTBRACKET: return KEY_AT;
        case SDL_SCANCODE_RIGHTBRACKET: return KEY_LEFT_BRACKET;
        case SDL_SCANCODE_SEMICOLON: return KEY_SEMICOLON;
        case SDL_SCANCODE_APOSTROPHE: return KEY_COLON;
        case SDL_SCANCODE_BACKSLASH: return KEY_RIGHT_BRACKET;
        case SDL_SCANCODE_NONUSHASH: return KEY_RIGHT_BRACKET;  // the same key on ISO boards
        case SDL_SCANCODE_COMMA: return KEY_COMMA;
        case SDL_SCANCODE_PERIOD: return KEY_PERIOD;
        case SDL_SCANCODE_SLASH: return KEY_SLASH;
        case SDL_SCANCODE_INTERNATIONAL1: return KEY_UNDERSCORE;
        // Keyboards without the ¥ and ろ keys (US, ISO) still reach them, so that ｰ and ﾛ can be
        // typed: ¥ on the key left of 1 (半角/全角 on a Japanese board, which has no PC-9801
        // counterpart), _ on the ISO key left of Z and on the menu key.
        case SDL_SCANCODE_GRAVE: return KEY_YEN;
        case SDL_SCANCODE_NONUSBACKSLASH: return KEY_UNDERSCORE;
        case SDL_SCANCODE_APPLICATION: return KEY_UNDERSCORE;

        case SDL_SCANCODE_ESCAPE: return KEY_ESC;
        case SDL_SCANCODE_BACKSPACE: return KEY_BS;
        case SDL_SCANCODE_TAB: return KEY_TAB;
        case SDL_SCANCODE_RETURN: return KEY_RETURN;
        case SDL_SCANCODE_RETURN2: return KEY_RETURN;
        case SDL_SCANCODE_KP_ENTER: return KEY_RETURN;
        case SDL_SCANCODE_SPACE: return KEY_SPACE;
        case SDL_SCANCODE_INTERNATIONAL4: return KEY_XFER;   // 変換
        case SDL_SCANCODE_INTERNATIONAL5: return KEY_NFER;   // 無変換
        case SDL_SCANCODE_PAGEDOWN: return KEY_ROLL_UP;
        case SDL_SCANCODE_PAGEUP: return KEY_ROLL_DOWN;
        case SDL_SCANCODE_INSERT: return KEY_INS;
        case SDL_SCANCODE_DELETE: return KEY_DEL;
        case SDL_SCANCODE_UP: return KEY_UP;
        case SDL_SCANCODE_LEFT: return KEY_LEFT;
        case SDL_SCANCODE_RIGHT: return KEY_RIGHT;
        case SDL_SCANCODE_DOWN: return KEY_DOWN;
        case SDL_SCANCODE_HOME: return KEY_HOME_CLR;
        case SDL_SCANCODE_END: return KEY_HELP;

        case SDL_SCANCODE_KP_MINUS: return KEY_PAD_MINUS;
        case SDL_SCANCODE_KP_DIVIDE: return KEY_PAD_SLASH;
        case SDL_SCANCODE_KP_7: return KEY_PAD_7;
        case SDL_SCANCODE_KP_8: return KEY_PAD_8;
        case SDL_SCANCODE_KP_9: return KEY_PAD_9;
        case SDL_SCANCODE_KP_MULTIPLY: return KEY_PAD_ASTERISK;
        case SDL_SCANCODE_KP_4: return KEY_PAD_4;
        case SDL_SCANCODE_KP_5: return KEY_PAD_5;
        case SDL_SCANCODE_KP_6: return KEY_PAD_6;
        case SDL_SCANCODE_KP_PLUS: return KEY_PAD_PLUS;
        case SDL_SCANCODE_KP_1: return KEY_PAD_1;
        case SDL_SCANCODE_KP_2: return KEY_PAD_2;
        case SDL_SCANCODE_KP_3: return KEY_PAD_3;
        case SDL_SCANCODE_KP_EQUALS: return KEY_PAD_EQUALS;
        case SDL_SCANCODE_KP_0: return KEY_PAD_0;
        case SDL_SCANCODE_KP_COMMA: return KEY_PAD_COMMA;
        case SDL_SCANCODE_KP_PERIOD: return KEY_PAD_PERIOD;

        case SDL_SCANCODE_F11: return KEY_VF1;
        case SDL_SCANCODE_F12: return KEY_VF2;
        case SDL_SCANCODE_F13: return KEY_VF3;
        case SDL_SCANCODE_F14: return KEY_VF4;
        case SDL_SCANCODE_F15: return KEY_VF5;
        case SDL_SCANCODE_PAUSE: return KEY_STOP;
        case SDL_SCANCODE_PRINTSCREEN: return KEY_COPY;

        case SDL_SCANCODE_LSHIFT: return KEY_SHIFT;
        case SDL_SCANCODE_RSHIFT: return KEY_SHIFT;
        case SDL_SCANCODE_CAPSLOCK: return KEY_CAPS;
        case SDL_SCANCODE_INTERNATIONAL2: return KEY_KANA;  // カタカナ/ひらがな
        case SDL_SCANCODE_LANG3: return KEY_KANA;           // カタカナ, where it is a key of its own
        case SDL_SCANCODE_LANG4: return KEY_KANA;           // ひらがな, likewise
        case SDL_SCANCODE_SCROLLLOCK: return KEY_KANA;      // every PC keyboard has this one
        case SDL_SCANCODE_LALT: return KEY_GRPH;
        case SDL_SCANCODE_RALT: return KEY_GRPH;
        case SDL_SCANCODE_LCTRL: return KEY_CTRL;
        case SDL_SCANCODE_RCTRL: return KEY_CTRL;
        // clang-format on
        default:
            return std::nullopt;
    }
}

namespace {

/// The keys every PC keyboard has where the PC-9801 keyboard has none (or another key).
std::optional<std::uint8_t> pcOnlyKey(SDL_Scancode scancode) {
    switch (scancode) {
        // clang-format off
        case SDL_SCANCODE_END: return pc_keys::KEY_END;
        case SDL_SCANCODE_PRINTSCREEN: return pc_keys::KEY_PRINT_SCREEN;
        case SDL_SCANCODE_SCROLLLOCK: return pc_keys::KEY_SCROLL_LOCK;
        case SDL_SCANCODE_PAUSE: return pc_keys::KEY_PAUSE;
        case SDL_SCANCODE_LGUI: return pc_keys::KEY_WINDOWS;
        case SDL_SCANCODE_RGUI: return pc_keys::KEY_WINDOWS;
        case SDL_SCANCODE_APPLICATION: return pc_keys::KEY_MENU;
        case SDL_SCANCODE_NUMLOCKCLEAR: return pc_keys::KEY_NUM_LOCK;
        case SDL_SCANCODE_F11: return pc_keys::KEY_F11;
        case SDL_SCANCODE_F12: return pc_keys::KEY_F12;
        case SDL_SCANCODE_KP_ENTER: return pc_keys::KEY_PAD_ENTER;
        // clang-format on
        default:
            return std::nullopt;
    }
}

/// Keys of the PC-9801 keyboard (keypad = and ",", vf3 … vf5) or of ISO keyboards (the key left
/// of Z) that neither the JIS nor the US keyboard has: they are not the learner's keys.
bool lackedByPcKeyboards(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_NONUSBACKSLASH:
        case SDL_SCANCODE_KP_EQUALS:
        case SDL_SCANCODE_KP_COMMA:
        case SDL_SCANCODE_F13:
        case SDL_SCANCODE_F14:
        case SDL_SCANCODE_F15:
            return true;
        default:
            return false;
    }
}

std::optional<std::uint8_t> jisKeyForScancode(SDL_Scancode scancode) {
    if (const auto key = pcOnlyKey(scancode)) {
        return key;
    }
    if (lackedByPcKeyboards(scancode)) {
        return std::nullopt;
    }
    switch (scancode) {
        // clang-format off
        case SDL_SCANCODE_GRAVE: return pc_keys::KEY_HANKAKU_ZENKAKU;
        case SDL_SCANCODE_CAPSLOCK: return pc_keys::KEY_EISU;
        case SDL_SCANCODE_LANG2: return pc_keys::KEY_EISU;  // 英数 where it is a key of its own
        case SDL_SCANCODE_LANG1: return KEY_KANA;           // かな, likewise
        // clang-format on
        default:
            return pc98KeyForScancode(scancode);
    }
}

std::optional<std::uint8_t> usKeyForScancode(SDL_Scancode scancode) {
    if (const auto key = pcOnlyKey(scancode)) {
        return key;
    }
    if (lackedByPcKeyboards(scancode)) {
        return std::nullopt;
    }
    switch (scancode) {
        // clang-format off
        case SDL_SCANCODE_GRAVE: return pc_keys::KEY_GRAVE;
        case SDL_SCANCODE_MINUS: return KEY_MINUS;
        case SDL_SCANCODE_EQUALS: return pc_keys::KEY_EQUALS;
        case SDL_SCANCODE_LEFTBRACKET: return KEY_LEFT_BRACKET;
        case SDL_SCANCODE_RIGHTBRACKET: return KEY_RIGHT_BRACKET;
        case SDL_SCANCODE_BACKSLASH: return pc_keys::KEY_BACKSLASH;
        case SDL_SCANCODE_NONUSHASH: return pc_keys::KEY_BACKSLASH;  // the same key on ISO boards
        case SDL_SCANCODE_SEMICOLON: return KEY_SEMICOLON;
        case SDL_SCANCODE_APOSTROPHE: return pc_keys::KEY_APOSTROPHE;
        case SDL_SCANCODE_CAPSLOCK: return KEY_CAPS;
        // The keys of Japanese keyboards, which a US keyboard lacks.
        case SDL_SCANCODE_INTERNATIONAL1:
        case SDL_SCANCODE_INTERNATIONAL2:
        case SDL_SCANCODE_INTERNATIONAL3:
        case SDL_SCANCODE_INTERNATIONAL4:
        case SDL_SCANCODE_INTERNATIONAL5:
        case SDL_SCANCODE_LANG1:
        case SDL_SCANCODE_LANG2:
        case SDL_SCANCODE_LANG3:
        case SDL_SCANCODE_LANG4:
            return std::nullopt;
        // clang-format on
        default:
            return pc98KeyForScancode(scancode);
    }
}

}  // namespace

std::optional<std::uint8_t> keyForScancode(KeyboardKind keyboard, SDL_Scancode scancode) {
    switch (keyboard) {
        case KeyboardKind::PC98:
            return pc98KeyForScancode(scancode);
        case KeyboardKind::JIS:
            return jisKeyForScancode(scancode);
        case KeyboardKind::US:
            return usKeyForScancode(scancode);
    }
    return std::nullopt;
}

}  // namespace platform
