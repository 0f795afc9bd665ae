// The character tables of the Japanese 106/109 keyboard and the US 104 keyboard, row by row as
// their key tops are printed. The JIS keyboard's kana are those of JIS X 6002, the PC-9801's
// too (ｰ on the ¥ key, ﾛ on the ろ key); its symbols differ from the PC-9801's on two keys
// (SHIFT+^ is ~, SHIFT+@ is `) and SHIFT+0 types nothing. A backslash that is not the ¥ key's
// (the ろ key, the US \ key) has no byte of its own in Shift JIS, where 5Ch is ¥: such a key
// types nothing unshifted and is shown and read by its label ＼, never as ¥.

#include <algorithm>
#include <array>

#include "platform/jis_kana_key_rows.h"
#include "platform/key_rows.h"
#include "platform/keyboard_layout.h"

namespace platform::key_rows {
namespace {

using namespace pc98;
using namespace pc_keys;

// clang-format off
/// The keys both PC keyboards have and name alike: the editing keys and the arrows, the keypad,
/// the function keys and the shift keys.
constexpr std::array PC_COMMON_ROWS = {
    silent(KEY_ROLL_UP, "Page Down"),
    silent(KEY_ROLL_DOWN, "Page Up"),
    silent(KEY_INS, "Insert"),
    silent(KEY_DEL, "Delete"),
    silent(KEY_UP, "↑"),
    silent(KEY_LEFT, "←"),
    silent(KEY_RIGHT, "→"),
    silent(KEY_DOWN, "↓"),
    silent(KEY_HOME_CLR, "Home"),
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
    plain(KEY_PAD_0, "テンキー 0", '0', false),
    plain(KEY_PAD_PERIOD, "テンキー .", '.', false),
    silent(KEY_END, "End"),
    silent(KEY_PRINT_SCREEN, "Print Screen"),
    silent(KEY_SCROLL_LOCK, "Scroll Lock"),
    silent(KEY_PAUSE, "Pause"),
    silent(KEY_WINDOWS, "Windows"),
    silent(KEY_MENU, "Menu"),
    silent(KEY_NUM_LOCK, "Num Lock"),
    silent(0x62, "F1"),
    silent(0x63, "F2"),
    silent(0x64, "F3"),
    silent(0x65, "F4"),
    silent(0x66, "F5"),
    silent(0x67, "F6"),
    silent(0x68, "F7"),
    silent(0x69, "F8"),
    silent(0x6A, "F9"),
    silent(0x6B, "F10"),
    silent(KEY_F11, "F11"),
    silent(KEY_F12, "F12"),
    plain(KEY_PAD_ENTER, "テンキー Enter", 0x0D, true),
    silent(KEY_SHIFT, "Shift"),
    silent(KEY_GRPH, "Alt"),
    silent(KEY_CTRL, "Ctrl"),
};

/// The Japanese keyboard's own keys.
constexpr std::array JIS_OWN_ROWS = {
    plain(KEY_ESC, "Esc", 0x1B, true),
    row(KEY_0, "0", '0', NONE, kana("ﾜ"), kana("ｦ")),
    row(KEY_CARET, "^", '^', '~', kana("ﾍ"), SAME, 0x1E),
    plain(KEY_BS, "Backspace", 0x08, true),
    plain(KEY_TAB, "Tab", 0x09, true),
    row(KEY_AT, "@", '@', '`', kana("ﾞ"), SAME, 0x00),
    plain(KEY_RETURN, "Enter", 0x0D, true),
    row(KEY_UNDERSCORE, "＼", NONE, '_', kana("ﾛ"), SAME, 0x1F),
    plain(KEY_SPACE, "Space", 0x20, true),
    silent(KEY_XFER, "変換"),
    silent(KEY_NFER, "無変換"),
    silent(KEY_HANKAKU_ZENKAKU, "半角/全角"),
    silent(KEY_EISU, "英数"),
    // No Caps Lock key: SHIFT with 英数 switches the CAPS lock.
    silent(KEY_KANA, "カタカナ/ひらがな"),
};

/// The US keyboard's own keys.
constexpr std::array US_OWN_ROWS = {
    plain(KEY_ESC, "Esc", 0x1B, true),
    row(KEY_1, "1", '1', '!'),
    row(KEY_2, "2", '2', '@'),
    row(KEY_3, "3", '3', '#'),
    row(KEY_4, "4", '4', '$'),
    row(KEY_5, "5", '5', '%'),
    row(KEY_6, "6", '6', '^', SAME, SAME, 0x1E),
    row(KEY_7, "7", '7', '&'),
    row(KEY_8, "8", '8', '*'),
    row(KEY_9, "9", '9', '('),
    row(KEY_0, "0", '0', ')'),
    row(KEY_MINUS, "-", '-', '_', SAME, SAME, 0x1F),
    plain(KEY_BS, "Backspace", 0x08, true),
    plain(KEY_TAB, "Tab", 0x09, true),
    letter(KEY_Q, 'Q'),
    letter(KEY_W, 'W'),
    letter(KEY_E, 'E'),
    letter(KEY_R, 'R'),
    letter(KEY_T, 'T'),
    letter(KEY_Y, 'Y'),
    letter(KEY_U, 'U'),
    letter(KEY_I, 'I'),
    letter(KEY_O, 'O'),
    letter(KEY_P, 'P'),
    row(KEY_LEFT_BRACKET, "[", '[', '{', SAME, SAME, 0x1B),
    plain(KEY_RETURN, "Enter", 0x0D, true),
    letter(KEY_A, 'A'),
    letter(KEY_S, 'S'),
    letter(KEY_D, 'D'),
    letter(KEY_F, 'F'),
    letter(KEY_G, 'G'),
    letter(KEY_H, 'H'),
    letter(KEY_J, 'J'),
    letter(KEY_K, 'K'),
    letter(KEY_L, 'L'),
    row(KEY_SEMICOLON, ";", ';', ':'),
    row(KEY_RIGHT_BRACKET, "]", ']', '}', SAME, SAME, 0x1D),
    letter(KEY_Z, 'Z'),
    letter(KEY_X, 'X'),
    letter(KEY_C, 'C'),
    letter(KEY_V, 'V'),
    letter(KEY_B, 'B'),
    letter(KEY_N, 'N'),
    letter(KEY_M, 'M'),
    row(KEY_COMMA, ",", ',', '<'),
    row(KEY_PERIOD, ".", '.', '>'),
    row(KEY_SLASH, "/", '/', '?'),
    plain(KEY_SPACE, "Space", 0x20, true),
    row(KEY_EQUALS, "=", '=', '+'),
    silent(KEY_CAPS, "Caps Lock"),
    row(KEY_BACKSLASH, "＼", NONE, '|', SAME, SAME, 0x1C),
    row(KEY_APOSTROPHE, "'", '\'', '"'),
    row(KEY_GRAVE, "`", '`', '~'),
};
// clang-format on

constexpr auto JIS_ROWS = inKeyCodeOrder(JIS_OWN_ROWS, JIS_KANA_KEY_ROWS, PC_COMMON_ROWS);
constexpr auto US_ROWS = inKeyCodeOrder(US_OWN_ROWS, PC_COMMON_ROWS);

static_assert(std::ranges::adjacent_find(JIS_ROWS, {}, &KeyRow::keyCode) == JIS_ROWS.end(),
              "one row per key");
static_assert(std::ranges::adjacent_find(US_ROWS, {}, &KeyRow::keyCode) == US_ROWS.end(), "one row per key");

}  // namespace

std::span<const KeyRow> jisRows() {
    return JIS_ROWS;
}

std::span<const KeyRow> usRows() {
    return US_ROWS;
}

}  // namespace platform::key_rows
