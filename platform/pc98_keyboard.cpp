/*
 * Translates between PC-9801 key codes, shift states and character codes, with one compile-time
 * table of keys behind both directions. For a press, the shift status selects a character table,
 * the key's row supplies the character, and the reported key code is worked out separately from
 * the same status. The reverse search for a typed character runs the forward lookup over the rows,
 * so the two directions can't disagree. The rows must stay sorted by key code with no duplicates,
 * because lookups use binary search.
 */
#include "platform/pc98_keyboard.h"

#include <algorithm>
#include <array>

namespace platform::pc98 {
namespace {

/// The JIS X 0201 byte of one half-width katakana written in UTF-8 (U+FF61 … U+FF9F are
/// bytes A1–DF), so that the tables below can be read as the key tops are.
consteval std::uint8_t kana(std::string_view utf8) {
    // Going through unsigned char keeps bytes above 7F from turning negative before the shifts.
    // For ｱ the bytes EF BD B1 combine to U+FF71, which is 0x10 past U+FF61 and so becomes B1.
    const auto b = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(utf8[i])); };
    const unsigned codePoint = ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    if (utf8.size() != 3 || codePoint < 0xFF61 || codePoint > 0xFF9F) {
        // The function is consteval, so reaching this throw stops the build: a mistyped kana in
        // the table can't get as far as a running program.
        throw "not a half-width katakana";
    }
    return static_cast<std::uint8_t>(codePoint - 0xFF61 + 0xA1);
}

// Zero doubles as "no character", so a row can't express a key that really types code 0;
// keyStrokeFor refuses to search for it.
constexpr std::uint8_t NONE = 0x00;
/// Marks a table entry that is the same as another table's: a key without a kana of its own
/// types its normal character under カナ, and SHIFT changes only some kana.
constexpr int SAME = -1;

struct KeyRow {
    std::uint8_t keyCode;
    std::string_view label;
    std::uint8_t normal;
    std::uint8_t shifted;
    // The two kana fields are int, not bytes, so that SAME (-1) stays distinct from every
    // character code 0–255.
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
constexpr KeyRow letter(std::uint8_t code, char upper, int kanaByte, int kanaShifted = SAME) {
    // The label returned below is a view into this string literal, which lives as long as the
    // program, so it stays valid after the function returns.
    constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto index = static_cast<std::size_t>(upper - 'A');
    // For 'Q' (0x51) this gives index 16, the lower-case code 0x71 and the control code 0x11. The
    // argument must be an upper-case letter, since all three are computed from its distance to
    // 'A'.
    return {code,
            LETTERS.substr(index, 1),
            static_cast<std::uint8_t>(upper + 0x20),
            static_cast<std::uint8_t>(upper),
            kanaByte,
            kanaShifted,
            static_cast<std::uint8_t>(upper - 'A' + 1)};
}

// clang-format off
constexpr std::array KEY_ROWS = {
    plain(KEY_ESC, "ESC", 0x1B, true),
    row(KEY_1, "1", '1', '!', kana("ﾇ")),
    row(KEY_2, "2", '2', '"', kana("ﾌ")),
    row(KEY_3, "3", '3', '#', kana("ｱ"), kana("ｧ")),
    row(KEY_4, "4", '4', '$', kana("ｳ"), kana("ｩ")),
    row(KEY_5, "5", '5', '%', kana("ｴ"), kana("ｪ")),
    row(KEY_6, "6", '6', '&', kana("ｵ"), kana("ｫ")),
    row(KEY_7, "7", '7', '\'', kana("ﾔ"), kana("ｬ")),
    row(KEY_8, "8", '8', '(', kana("ﾕ"), kana("ｭ")),
    row(KEY_9, "9", '9', ')', kana("ﾖ"), kana("ｮ")),
    row(KEY_0, "0", '0', '0', kana("ﾜ"), kana("ｦ")),
    row(KEY_MINUS, "-", '-', '=', kana("ﾎ")),
    row(KEY_CARET, "^", '^', '`', kana("ﾍ"), SAME, 0x1E),
    row(KEY_YEN, "¥", 0x5C, '|', kana("ｰ"), SAME, 0x1C),
    plain(KEY_BS, "BS", 0x08, true),
    plain(KEY_TAB, "TAB", 0x09, true),
    letter(KEY_Q, 'Q', kana("ﾀ")),
    letter(KEY_W, 'W', kana("ﾃ")),
    letter(KEY_E, 'E', kana("ｲ"), kana("ｨ")),
    letter(KEY_R, 'R', kana("ｽ")),
    letter(KEY_T, 'T', kana("ｶ")),
    letter(KEY_Y, 'Y', kana("ﾝ")),
    letter(KEY_U, 'U', kana("ﾅ")),
    letter(KEY_I, 'I', kana("ﾆ")),
    letter(KEY_O, 'O', kana("ﾗ")),
    letter(KEY_P, 'P', kana("ｾ")),
    row(KEY_AT, "@", '@', '~', kana("ﾞ"), SAME, 0x00),
    row(KEY_LEFT_BRACKET, "[", '[', '{', kana("ﾟ"), kana("｢"), 0x1B),
    plain(KEY_RETURN, "RETURN", 0x0D, true),
    letter(KEY_A, 'A', kana("ﾁ")),
    letter(KEY_S, 'S', kana("ﾄ")),
    letter(KEY_D, 'D', kana("ｼ")),
    letter(KEY_F, 'F', kana("ﾊ")),
    letter(KEY_G, 'G', kana("ｷ")),
    letter(KEY_H, 'H', kana("ｸ")),
    letter(KEY_J, 'J', kana("ﾏ")),
    letter(KEY_K, 'K', kana("ﾉ")),
    letter(KEY_L, 'L', kana("ﾘ")),
    row(KEY_SEMICOLON, ";", ';', '+', kana("ﾚ")),
    row(KEY_COLON, ":", ':', '*', kana("ｹ")),
    row(KEY_RIGHT_BRACKET, "]", ']', '}', kana("ﾑ"), kana("｣"), 0x1D),
    letter(KEY_Z, 'Z', kana("ﾂ"), kana("ｯ")),
    letter(KEY_X, 'X', kana("ｻ")),
    letter(KEY_C, 'C', kana("ｿ")),
    letter(KEY_V, 'V', kana("ﾋ")),
    letter(KEY_B, 'B', kana("ｺ")),
    letter(KEY_N, 'N', kana("ﾐ")),
    letter(KEY_M, 'M', kana("ﾓ")),
    row(KEY_COMMA, ",", ',', '<', kana("ﾈ"), kana("､")),
    row(KEY_PERIOD, ".", '.', '>', kana("ﾙ"), kana("｡")),
    row(KEY_SLASH, "/", '/', '?', kana("ﾒ"), kana("･")),
    row(KEY_UNDERSCORE, "_", NONE, '_', kana("ﾛ"), SAME, 0x1F),
    plain(KEY_SPACE, "SPACE", 0x20, true),
    silent(KEY_XFER, "XFER"),
    silent(KEY_ROLL_UP, "ROLL UP"),
    silent(KEY_ROLL_DOWN, "ROLL DOWN"),
    silent(KEY_INS, "INS"),
    silent(KEY_DEL, "DEL"),
    silent(KEY_UP, "↑"),
    silent(KEY_LEFT, "←"),
    silent(KEY_RIGHT, "→"),
    silent(KEY_DOWN, "↓"),
    silent(KEY_HOME_CLR, "HOME/CLR"),
    silent(KEY_HELP, "HELP"),
    plain(KEY_PAD_MINUS, "テンキー -", '-', false),
    plain(KEY_PAD_SLASH, "テンキー /", '/', false),
    plain(KEY_PAD_7, "テンキー 7", '7', false),
    plain(KEY_PAD_8, "テンキー 8", '8', false),
    plain(KEY_PAD_9, "テンキー 9", '9', false),
    plain(KEY_PAD_ASTERISK, "テンキー *", '*', false),
    plain(KEY_PAD_4, "テンキー 4", '4', false),
    plain(KEY_PAD_5, "テンキー 5", '5', false),
    plain(KEY_PAD_6, "テンキー 6", '6', false),
    plain(KEY_PAD_PLUS, "テンキー +", '+', false),
    plain(KEY_PAD_1, "テンキー 1", '1', false),
    plain(KEY_PAD_2, "テンキー 2", '2', false),
    plain(KEY_PAD_3, "テンキー 3", '3', false),
    plain(KEY_PAD_EQUALS, "テンキー =", '=', false),
    plain(KEY_PAD_0, "テンキー 0", '0', false),
    plain(KEY_PAD_COMMA, "テンキー ,", ',', false),
    plain(KEY_PAD_PERIOD, "テンキー .", '.', false),
    silent(KEY_NFER, "NFER"),
    silent(KEY_VF1, "vf1"),
    silent(KEY_VF2, "vf2"),
    silent(KEY_VF3, "vf3"),
    silent(KEY_VF4, "vf4"),
    silent(KEY_VF5, "vf5"),
    silent(KEY_STOP, "STOP"),
    silent(KEY_COPY, "COPY"),
    silent(0x62, "f1"),
    silent(0x63, "f2"),
    silent(0x64, "f3"),
    silent(0x65, "f4"),
    silent(0x66, "f5"),
    silent(0x67, "f6"),
    silent(0x68, "f7"),
    silent(0x69, "f8"),
    silent(0x6A, "f9"),
    silent(0x6B, "f10"),
    silent(KEY_SHIFT, "SHIFT"),
    silent(KEY_CAPS, "CAPS"),
    silent(KEY_KANA, "カナ"),
    silent(KEY_GRPH, "GRPH"),
    silent(KEY_CTRL, "CTRL"),
};
// clang-format on

static_assert(std::ranges::is_sorted(KEY_ROWS, {}, &KeyRow::keyCode), "rows in key-code order");
// Comparing neighbours is enough to find duplicates because the check above has already proved the
// order.
static_assert(std::ranges::adjacent_find(KEY_ROWS, {}, &KeyRow::keyCode) == KEY_ROWS.end(),
              "one row per key");

// A second array holds just the code and label, so that allKeys can return a span over static
// storage without exposing the character columns.
constexpr auto KEY_INFOS = [] {
    std::array<KeyInfo, KEY_ROWS.size()> infos{};
    for (std::size_t i = 0; i < KEY_ROWS.size(); ++i) {
        infos[i] = {KEY_ROWS[i].keyCode, KEY_ROWS[i].label};
    }
    return infos;
}();

const KeyRow* findRow(std::uint8_t keyCode) {
    // lower_bound stops at the first row whose code is not below the one sought. That may be a
    // different key or the end, hence the equality test before the row is used.
    const auto* found = std::ranges::lower_bound(KEY_ROWS, keyCode, {}, &KeyRow::keyCode);
    return found != KEY_ROWS.end() && found->keyCode == keyCode ? found : nullptr;
}

// Tests for lower case because a letter row keeps its lower-case form in the normal column.
bool isLetter(std::uint8_t character) {
    return character >= 'a' && character <= 'z';
}

}  // namespace

std::span<const KeyInfo> allKeys() {
    return KEY_INFOS;
}

std::optional<KeyInfo> keyInfo(std::uint8_t keyCode) {
    const KeyRow* found = findRow(keyCode);
    if (found == nullptr) {
        return std::nullopt;
    }
    return KeyInfo{found->keyCode, found->label};
}

// Picks one table by priority: CTRL, then GRPH, then カナ, then CAPS. SHIFT only chooses between the
// two variants of the last stages, so CTRL with SHIFT is plain CTRL, and CAPS has no effect while
// カナ is on.
KeyTable tableFor(std::uint8_t shiftStatus) {
    const bool shift = (shiftStatus & SHIFT_STATUS_SHIFT) != 0;
    if ((shiftStatus & SHIFT_STATUS_CTRL) != 0) {
        return KeyTable::CTRL;
    }
    if ((shiftStatus & SHIFT_STATUS_GRPH) != 0) {
        return KeyTable::GRPH;
    }
    if ((shiftStatus & SHIFT_STATUS_KANA) != 0) {
        return shift ? KeyTable::KANA_SHIFT : KeyTable::KANA;
    }
    if ((shiftStatus & SHIFT_STATUS_CAPS) != 0) {
        return shift ? KeyTable::SHIFT_CAPS : KeyTable::CAPS;
    }
    return shift ? KeyTable::SHIFT : KeyTable::NORMAL;
}

std::uint8_t charCodeFor(std::uint8_t keyCode, KeyTable table) {
    const KeyRow* found = findRow(keyCode);
    if (found == nullptr) {
        return NONE;
    }
    const KeyRow& key = *found;
    // Resolved before the switch because the fallbacks chain: shifted kana falls back to kana, and
    // kana to the normal character. Under カナ with SHIFT the 1 key therefore still gives ﾇ, and
    // keypad 7 still gives '7'.
    const std::uint8_t kanaChar = key.kana == SAME ? key.normal : static_cast<std::uint8_t>(key.kana);
    switch (table) {
        case KeyTable::NORMAL:
            return key.normal;
        case KeyTable::SHIFT:
            return key.shifted;
        case KeyTable::CAPS:
            // CAPS affects letters alone: 'a' becomes 'A', but the 1 key still gives '1'.
            return isLetter(key.normal) ? key.shifted : key.normal;
        case KeyTable::SHIFT_CAPS:
            // SHIFT undoes CAPS on a letter, giving 'a' again, while the 1 key gives '!' as it
            // does without CAPS.
            return isLetter(key.normal) ? key.normal : key.shifted;
        case KeyTable::KANA:
            return kanaChar;
        case KeyTable::KANA_SHIFT:
            return key.kanaShifted == SAME ? kanaChar : static_cast<std::uint8_t>(key.kanaShifted);
        case KeyTable::GRPH:
            return NONE;
        case KeyTable::CTRL:
            return key.ctrl;
    }
    return NONE;
}

// Some keys report a different code when shifted. CTRL wins over SHIFT for the function keys, XFER
// and NFER; other keys keep their own code, apart from HOME/CLR below.
std::uint8_t reportedKeyCode(std::uint8_t keyCode, std::uint8_t shiftStatus) {
    const bool ctrl = (shiftStatus & SHIFT_STATUS_CTRL) != 0;
    const bool shift = (shiftStatus & SHIFT_STATUS_SHIFT) != 0;
    if (keyCode >= KEY_F1 && keyCode <= KEY_F10) {
        const int offset = keyCode - KEY_F1;
        if (ctrl) {
            return static_cast<std::uint8_t>(KEY_CTRL_F1 + offset);
        }
        if (shift) {
            return static_cast<std::uint8_t>(KEY_SHIFT_F1 + offset);
        }
        return keyCode;
    }
    if (keyCode == KEY_XFER) {
        return ctrl ? KEY_CTRL_XFER : shift ? KEY_SHIFT_XFER : keyCode;
    }
    if (keyCode == KEY_NFER) {
        return ctrl ? KEY_CTRL_NFER : shift ? KEY_SHIFT_NFER : keyCode;
    }
    // Only SHIFT without CTRL changes this key; with both held it reports its ordinary code,
    // unlike XFER and NFER.
    if (keyCode == KEY_HOME_CLR && shift && !ctrl) {
        return KEY_SHIFT_HOME_CLR;
    }
    return keyCode;
}

// Reverses reportedKeyCode. Which shift key was held is lost here, so a caller that needs it must
// look at the shift status. Codes without a shifted form come back unchanged.
std::uint8_t physicalKeyCode(std::uint8_t reportedCode) {
    const auto functionKeyAt = [](std::uint8_t first, std::uint8_t code) -> std::optional<std::uint8_t> {
        // The span KEY_F10 - KEY_F1 covers all ten function keys, and the sum is done in int, so
        // it can't wrap at 255.
        if (code >= first && code <= first + (KEY_F10 - KEY_F1)) {
            return static_cast<std::uint8_t>(KEY_F1 + (code - first));
        }
        return std::nullopt;
    };
    if (const auto key = functionKeyAt(KEY_SHIFT_F1, reportedCode)) {
        return *key;
    }
    if (const auto key = functionKeyAt(KEY_CTRL_F1, reportedCode)) {
        return *key;
    }
    switch (reportedCode) {
        case KEY_SHIFT_XFER:
        case KEY_CTRL_XFER:
            return KEY_XFER;
        case KEY_SHIFT_NFER:
        case KEY_CTRL_NFER:
            return KEY_NFER;
        case KEY_SHIFT_HOME_CLR:
            return KEY_HOME_CLR;
        default:
            return reportedCode;
    }
}

KeyPress keyPressFor(std::uint8_t keyCode, std::uint8_t shiftStatus) {
    // The code and the character are derived independently: SHIFT with f1 yields KEY_SHIFT_F1 and
    // character 0. The full status is stored, including bits that the table choice ignored.
    return {reportedKeyCode(keyCode, shiftStatus), charCodeFor(keyCode, tableFor(shiftStatus)), shiftStatus};
}

std::optional<KeyStroke> keyStrokeFor(std::uint8_t charCode, bool capsLock, bool kanaLock) {
    // Without this test, zero would match a key that has no character in the table searched, such
    // as the unshifted _ key.
    if (charCode == NONE) {
        return std::nullopt;
    }
    // The locks are part of every attempt, since the stroke can't switch them off. With カナ on, 'a'
    // has no stroke at all, because each letter key gives a kana there.
    const std::uint8_t locks =
        static_cast<std::uint8_t>((capsLock ? SHIFT_STATUS_CAPS : 0) | (kanaLock ? SHIFT_STATUS_KANA : 0));
    // Relies on the keypad codes forming one unbroken range, as the sorted rows show.
    const auto isKeypad = [](std::uint8_t keyCode) {
        return keyCode >= KEY_PAD_MINUS && keyCode <= KEY_PAD_PERIOD;
    };
    const auto search = [&](std::uint8_t held, bool keypad) -> std::optional<std::uint8_t> {
        const KeyTable table = tableFor(static_cast<std::uint8_t>(locks | held));
        for (const KeyRow& key : KEY_ROWS) {
            // Each pass covers either the keypad or the rest of the keyboard, never both, so the
            // order of the calls below decides which key wins. Within a pass, the lowest key code
            // wins.
            if (entersKeyBuffer(key.keyCode) && isKeypad(key.keyCode) == keypad &&
                charCodeFor(key.keyCode, table) == charCode) {
                return key.keyCode;
            }
        }
        return std::nullopt;
    };
    // The plainest stroke is tried first, so 0x08 is typed with BS rather than CTRL+H.
    if (const auto key = search(0, false)) {
        return KeyStroke{*key, false, false};
    }
    // Shifted main keys come before the keypad: without locks, '*' is SHIFT with the : key, not
    // the keypad's own asterisk.
    if (const auto key = search(SHIFT_STATUS_SHIFT, false)) {
        return KeyStroke{*key, true, false};
    }
    // This pass matters mostly under カナ, where the 1 key gives ﾇ with or without SHIFT and '1' can
    // come only from the keypad.
    if (const auto key = search(0, true)) {
        return KeyStroke{*key, false, false};
    }
    // Reached for control codes without a key of their own, such as 0x03, which is CTRL+C. CTRL
    // with SHIFT needs no pass, as both select the same table.
    if (const auto key = search(SHIFT_STATUS_CTRL, false)) {
        return KeyStroke{*key, false, true};
    }
    return std::nullopt;
}

}  // namespace platform::pc98
