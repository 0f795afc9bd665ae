#pragma once
// Expected braille written by hand by the rules of Japanese braille, spelt out in a notation
// that names every cell, so that a test states where each sign and blank goes instead of taking
// the translator's word for it:
//   katakana     the kana's cells; a voiced kana is the voiced prefix and its kana (ガ: 5 カ),
//                a semi-voiced one the semi-voiced prefix (パ: 6 ハ), a kana with a small ャ ュ ョ
//                the yōon prefix (4, 45 voiced, 46 semi-voiced) and the kana of the ア, ウ or オ
//                column (キャ: 4 カ), a kana with a small ァ ィ ェ ォ after フ 26 and the
//                kana of that column (ファ: 26 ハ)
//   _            a blank cell
//   #            the number sign (3456), then digits 0-9 as the letters a-j
//   *            the foreign-letter sign (56), then lower-case letters a-z
//   ^            the capital sign (6)
//   ~            the connecting sign (36)
//   。 、 ? ! +   the period (256), the comma (56), the question mark (26), the exclamation
//                mark (235), the plus sign (26); . inside a number the decimal point (2)

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unicode_text.h"
#include "reading/character_forms.h"

namespace test_support {

inline std::uint8_t dots(std::string_view digits) {
    std::uint8_t cell = 0;
    for (const char d : digits) {
        cell = static_cast<std::uint8_t>(cell | (1U << (d - '1')));
    }
    return cell;
}

/// The cells of the notation above; nothing for a character it does not know.
inline std::optional<std::vector<std::uint8_t>> expectedCells(std::string_view notation) {
    static const std::map<char32_t, std::string_view> KANA = {
        {U'ア', "1"},    {U'イ', "12"},    {U'ウ', "14"},    {U'エ', "124"},    {U'オ', "24"},
        {U'カ', "16"},   {U'キ', "126"},   {U'ク', "146"},   {U'ケ', "1246"},   {U'コ', "246"},
        {U'サ', "156"},  {U'シ', "1256"},  {U'ス', "1456"},  {U'セ', "12456"},  {U'ソ', "2456"},
        {U'タ', "135"},  {U'チ', "1235"},  {U'ツ', "1345"},  {U'テ', "12345"},  {U'ト', "2345"},
        {U'ナ', "13"},   {U'ニ', "123"},   {U'ヌ', "134"},   {U'ネ', "1234"},   {U'ノ', "234"},
        {U'ハ', "136"},  {U'ヒ', "1236"},  {U'フ', "1346"},  {U'ヘ', "12346"},  {U'ホ', "2346"},
        {U'マ', "1356"}, {U'ミ', "12356"}, {U'ム', "13456"}, {U'メ', "123456"}, {U'モ', "23456"},
        {U'ヤ', "34"},   {U'ユ', "346"},   {U'ヨ', "345"},   {U'ラ', "15"},     {U'リ', "125"},
        {U'ル', "145"},  {U'レ', "1245"},  {U'ロ', "245"},   {U'ワ', "3"},      {U'ヲ', "35"},
        {U'ン', "356"},  {U'ッ', "2"},     {U'ー', "25"},
    };
    // The unvoiced kana of a voiced or semi-voiced one.
    static const std::u32string_view VOICED = U"ガギグゲゴザジズゼゾダヂヅデドバビブベボ";
    static const std::u32string_view VOICED_BASE = U"カキクケコサシスセソタチツテトハヒフヘホ";
    static const std::u32string_view SEMI = U"パピプペポ";
    static const std::u32string_view SEMI_BASE = U"ハヒフヘホ";
    static const std::map<char32_t, std::string_view> SIGNS = {
        {U'_', ""},    {U'#', "3456"}, {U'*', "56"},  {U'^', "6"},  {U'~', "36"}, {U'。', "256"},
        {U'、', "56"}, {U'?', "26"},   {U'!', "235"}, {U'+', "26"}, {U'.', "2"},
    };
    const std::u32string text = platform::decodeUtf8(notation);
    std::vector<std::uint8_t> cells;
    // The kana of the column of a vowel in the row of a kana: キ and ャ give カ.
    const auto columnKana = [](char32_t kana, char32_t small) -> std::optional<char32_t> {
        static const std::u32string_view ROWS[] = {U"アイウエオ", U"カキクケコ", U"サシスセソ",
                                                   U"タチツテト", U"ナニヌネノ", U"ハヒフヘホ",
                                                   U"マミムメモ", U"ラリルレロ"};
        const std::u32string_view smalls = U"ァィゥェォャュョ";
        const std::size_t s = smalls.find(small);
        if (s == std::u32string_view::npos) {
            return std::nullopt;
        }
        static constexpr std::size_t COLUMN[] = {0, 1, 2, 3, 4, 0, 2, 4};
        for (const std::u32string_view row : ROWS) {
            if (row.find(kana) != std::u32string_view::npos) {
                return row[COLUMN[s]];
            }
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (const auto sign = SIGNS.find(c); sign != SIGNS.end()) {
            cells.push_back(dots(sign->second));
            continue;
        }
        if (c >= U'0' && c <= U'9') {
            c = c == U'0' ? U'j' : U'a' + (c - U'1');
        }
        if (c >= U'a' && c <= U'z') {
            static constexpr std::string_view LETTERS[] = {
                "1",   "12",   "14",  "145",  "15",   "124",  "1245",  "125",   "24",
                "245", "13",   "123", "134",  "1345", "135",  "1234",  "12345", "1235",
                "234", "2345", "136", "1236", "2456", "1346", "13456", "1356"};
            cells.push_back(dots(LETTERS[c - U'a']));
            continue;
        }
        std::string_view prefix;
        char32_t base = c;
        if (const std::size_t v = VOICED.find(c); v != std::u32string_view::npos) {
            prefix = "5";
            base = VOICED_BASE[v];
        } else if (const std::size_t p = SEMI.find(c); p != std::u32string_view::npos) {
            prefix = "6";
            base = SEMI_BASE[p];
        }
        if (i + 1 < text.size()) {
            const char32_t small = text[i + 1];
            const bool yoon = small == U'ャ' || small == U'ュ' || small == U'ョ';
            const bool special =
                base == U'フ' && (small == U'ァ' || small == U'ィ' || small == U'ェ' || small == U'ォ');
            if (yoon || special) {
                const auto column = columnKana(base, small);
                if (!column) {
                    return std::nullopt;
                }
                cells.push_back(dots(special ? "26" : prefix == "5" ? "45" : prefix == "6" ? "46" : "4"));
                cells.push_back(dots(KANA.at(*column)));
                ++i;
                continue;
            }
        }
        const auto kana = KANA.find(base);
        if (kana == KANA.end()) {
            return std::nullopt;
        }
        if (!prefix.empty()) {
            cells.push_back(dots(prefix));
        }
        cells.push_back(dots(kana->second));
    }
    return cells;
}

}  // namespace test_support
