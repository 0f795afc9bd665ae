/*
 * Converts characters between half-width, full-width, hiragana and katakana forms, using fixed
 * offsets between Unicode ranges and one table for the half-width kana. foldOne indexes that table
 * and halfWidthKanaFor searches it backwards; both ask the same two predicates which kana combine
 * with a mark, so the two directions agree. Nothing here keeps state, and foldOne, toHiragana and
 * toKatakana pass characters outside their ranges through unchanged.
 */
#include "reading/character_forms.h"

#include <array>

#include "platform/unicode_text.h"

namespace reading {

namespace {
// Full-width kana for the half-width forms U+FF61 to U+FF9F, in order.
constexpr std::array<char32_t, 0x3F> HALF_WIDTH_KANA = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
    0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
    0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
    0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C,
};
constexpr char32_t HALF_WIDTH_VOICED_MARK = 0xFF9E;
constexpr char32_t HALF_WIDTH_SEMI_VOICED_MARK = 0xFF9F;

// Kana that take the voiced mark have their voiced form at the next code point: カ to チ every
// second code point, ツ テ ト after the small ッ, and ハ to ホ every third.
bool takesVoicedMark(char32_t kana) {
    if (kana >= 0x30AB && kana <= 0x30C1) {
        return (kana - 0x30AB) % 2 == 0;
    }
    if (kana >= 0x30C4 && kana <= 0x30C8) {
        return (kana - 0x30C4) % 2 == 0;
    }
    return kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0;
}
// The semi-voiced form lies two code points after the plain kana: ハ U+30CF gives パ U+30D1.
bool takesSemiVoicedMark(char32_t kana) {
    return kana >= 0x30CF && kana <= 0x30DB && (kana - 0x30CF) % 3 == 0;
}

}  // namespace

// consumedNext tells the caller that the mark in next is already in the result and must be
// skipped, or it would appear again on its own. Half-width ｶ U+FF76 is table entry 21, カ U+30AB;
// with the voiced mark after it the result is ガ U+30AC.
std::u32string foldOne(char32_t c, char32_t next, bool& consumedNext) {
    consumedNext = false;
    if (c >= 0xFF61 && c <= 0xFF9F) {
        const char32_t kana = HALF_WIDTH_KANA[c - 0xFF61];
        if (next == HALF_WIDTH_VOICED_MARK) {
            if (kana == 0x30A6) {  // ウ with the voiced mark is ヴ.
                consumedNext = true;
                return std::u32string(1, 0x30F4);
            }
            if (takesVoicedMark(kana)) {
                consumedNext = true;
                return std::u32string(1, kana + 1);
            }
        }
        if (next == HALF_WIDTH_SEMI_VOICED_MARK && takesSemiVoicedMark(kana)) {
            consumedNext = true;
            return std::u32string(1, kana + 2);
        }
        // A mark that does not fit this kana stays unconsumed, so the caller folds it by itself on
        // its next step.
        return std::u32string(1, kana);
    }
    if (c >= 0xFF01 && c <= 0xFF5E) {
        return std::u32string(1, c - 0xFEE0);
    }
    if (c == 0x3000) {
        return U" ";
    }
    if (c == 0xFFE5) {
        return std::u32string(1, 0xA5);
    }
    return std::u32string(1, c);
}

bool isKatakana(char32_t c) {
    // The middle dot U+30FB sits between the two ranges and is deliberately not matched.
    return (c >= 0x30A1 && c <= 0x30FA) || c == 0x30FC || c == 0x309B || c == 0x309C;
}

bool isHiragana(char32_t c) {
    return c >= 0x3041 && c <= 0x3096;
}

bool isJapaneseWordCharacter(char32_t c) {
    return isKatakana(c) || isHiragana(c) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
           (c >= 0xF900 && c <= 0xFAFF) || c == 0x3005 || c == 0x3006 || c == 0x309D || c == 0x309E ||
           c == 0x30FD || c == 0x30FE;
}

std::u32string toHiragana(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out) {
        // The long-vowel mark U+30FC lies past this range, so it survives in hiragana text.
        if (c >= 0x30A1 && c <= 0x30F6) {
            c -= 0x60;
        }
    }
    return out;
}

std::u32string halfWidthKanaFor(char32_t kana) {
    if (isHiragana(kana)) {
        kana += 0x60;
    }
    for (char32_t half = 0xFF61; half <= 0xFF9D; ++half) {
        const char32_t plain = HALF_WIDTH_KANA[half - 0xFF61];
        if (plain == kana) {
            return std::u32string(1, half);
        }
        if (plain == 0x30A6 && kana == 0x30F4) {
            return {half, HALF_WIDTH_VOICED_MARK};
        }
        // The predicate is needed besides the offset: ヮ U+30EE is one after ロ and would otherwise
        // come out as ﾛ with a voiced mark.
        if (takesVoicedMark(plain) && plain + 1 == kana) {
            return {half, HALF_WIDTH_VOICED_MARK};
        }
        if (takesSemiVoicedMark(plain) && plain + 2 == kana) {
            return {half, HALF_WIDTH_SEMI_VOICED_MARK};
        }
    }
    return {};
}

std::string toKatakana(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        platform::appendUtf8(out, isHiragana(c) ? c + 0x60 : c);
    }
    return out;
}

}  // namespace reading
