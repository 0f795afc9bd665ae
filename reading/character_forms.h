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
