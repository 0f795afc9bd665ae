#pragma once
// The forms of a character that are read alike: half-width and full-width kana, hiragana and
// katakana, full-width and ASCII letters. Readings, braille and the lesson check fold text the
// same way through these.

#include <cstddef>
#include <string>
#include <string_view>

namespace reading {

/// Half-width katakana become the full-width kana they are (a following voiced or semi-voiced
/// mark combined with its kana), full-width letters, digits, symbols and spaces become their
/// ASCII forms, and the full-width yen sign the yen sign. A character for which keepAsIs is true
/// stays as it is, so a lexicon entry for a full-width form is still found.
template <typename KeepAsIs>
std::u32string foldForReading(std::u32string_view text, KeepAsIs keepAsIs);

/// Katakana, the long-vowel mark and the voiced marks.
bool isKatakana(char32_t c);
bool isHiragana(char32_t c);
/// Characters the Japanese dictionary analyses: kana, kanji, the iteration marks.
bool isJapaneseWordCharacter(char32_t c);
/// Hiragana become katakana; everything else stays.
std::string toKatakana(std::u32string_view text);

/// Katakana become hiragana (ヴ ゔ, ヵ ゕ, ヶ ゖ); everything else stays. ヷ to ヺ, which have no
/// hiragana, stay katakana.
std::u32string toHiragana(std::u32string_view text);
/// The half-width katakana (U+FF61 to U+FF9F) that type a kana, hiragana or katakana, on a kana
/// keyboard: one character, or two with the voiced or semi-voiced mark (が ｶﾞ, ぱ ﾊﾟ, ゔ ｳﾞ);
/// the kana punctuation 。「」、・ too. Empty for a character no half-width form has (ゐ, ゎ).
std::u32string halfWidthKanaFor(char32_t kana);

/// One character's folding, exposed for foldForReading.
std::u32string foldOne(char32_t c, char32_t next, bool& consumedNext);

template <typename KeepAsIs>
std::u32string foldForReading(std::u32string_view text, KeepAsIs keepAsIs) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (keepAsIs(c)) {
            out.push_back(c);
            continue;
        }
        bool consumedNext = false;
        out += foldOne(c, i + 1 < text.size() ? text[i + 1] : U'\0', consumedNext);
        if (consumedNext) {
            ++i;
        }
    }
    return out;
}

}  // namespace reading
