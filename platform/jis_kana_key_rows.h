#pragma once
// The keys the PC-9801 keyboard and the Japanese 106/109 keyboard have alike: the digits 1 … 9,
// the letters and most symbol keys, with the symbols SHIFT gives them and the kana of JIS X 6002
// on their key tops. (0, ^, @ and the ろ key differ, and each keyboard names its other keys.)

#include <array>

#include "platform/key_rows.h"
#include "platform/pc98_keyboard.h"

namespace platform::key_rows {

// clang-format off
inline constexpr std::array JIS_KANA_KEY_ROWS = {
    row(pc98::KEY_1, "1", '1', '!', kana("ﾇ")),
    row(pc98::KEY_2, "2", '2', '"', kana("ﾌ")),
    row(pc98::KEY_3, "3", '3', '#', kana("ｱ"), kana("ｧ")),
    row(pc98::KEY_4, "4", '4', '$', kana("ｳ"), kana("ｩ")),
    row(pc98::KEY_5, "5", '5', '%', kana("ｴ"), kana("ｪ")),
    row(pc98::KEY_6, "6", '6', '&', kana("ｵ"), kana("ｫ")),
    row(pc98::KEY_7, "7", '7', '\'', kana("ﾔ"), kana("ｬ")),
    row(pc98::KEY_8, "8", '8', '(', kana("ﾕ"), kana("ｭ")),
    row(pc98::KEY_9, "9", '9', ')', kana("ﾖ"), kana("ｮ")),
    letter(pc98::KEY_Q, 'Q', kana("ﾀ")),
    letter(pc98::KEY_W, 'W', kana("ﾃ")),
    letter(pc98::KEY_E, 'E', kana("ｲ"), kana("ｨ")),
    letter(pc98::KEY_R, 'R', kana("ｽ")),
    letter(pc98::KEY_T, 'T', kana("ｶ")),
    letter(pc98::KEY_Y, 'Y', kana("ﾝ")),
    letter(pc98::KEY_U, 'U', kana("ﾅ")),
    letter(pc98::KEY_I, 'I', kana("ﾆ")),
    letter(pc98::KEY_O, 'O', kana("ﾗ")),
    letter(pc98::KEY_P, 'P', kana("ｾ")),
    letter(pc98::KEY_A, 'A', kana("ﾁ")),
    letter(pc98::KEY_S, 'S', kana("ﾄ")),
    letter(pc98::KEY_D, 'D', kana("ｼ")),
    letter(pc98::KEY_F, 'F', kana("ﾊ")),
    letter(pc98::KEY_G, 'G', kana("ｷ")),
    letter(pc98::KEY_H, 'H', kana("ｸ")),
    letter(pc98::KEY_J, 'J', kana("ﾏ")),
    letter(pc98::KEY_K, 'K', kana("ﾉ")),
    letter(pc98::KEY_L, 'L', kana("ﾘ")),
    letter(pc98::KEY_Z, 'Z', kana("ﾂ"), kana("ｯ")),
    letter(pc98::KEY_X, 'X', kana("ｻ")),
    letter(pc98::KEY_C, 'C', kana("ｿ")),
    letter(pc98::KEY_V, 'V', kana("ﾋ")),
    letter(pc98::KEY_B, 'B', kana("ｺ")),
    letter(pc98::KEY_N, 'N', kana("ﾐ")),
    letter(pc98::KEY_M, 'M', kana("ﾓ")),
    row(pc98::KEY_MINUS, "-", '-', '=', kana("ﾎ")),
    row(pc98::KEY_YEN, "¥", 0x5C, '|', kana("ｰ"), SAME, 0x1C),
    row(pc98::KEY_LEFT_BRACKET, "[", '[', '{', kana("ﾟ"), kana("｢"), 0x1B),
    row(pc98::KEY_SEMICOLON, ";", ';', '+', kana("ﾚ")),
    row(pc98::KEY_COLON, ":", ':', '*', kana("ｹ")),
    row(pc98::KEY_RIGHT_BRACKET, "]", ']', '}', kana("ﾑ"), kana("｣"), 0x1D),
    row(pc98::KEY_COMMA, ",", ',', '<', kana("ﾈ"), kana("､")),
    row(pc98::KEY_PERIOD, ".", '.', '>', kana("ﾙ"), kana("｡")),
    row(pc98::KEY_SLASH, "/", '/', '?', kana("ﾒ"), kana("･")),
};
// clang-format on

}  // namespace platform::key_rows
