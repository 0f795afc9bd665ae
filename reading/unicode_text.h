#pragma once
// UTF-8 decoding and encoding, and the folding of character forms that are read alike.

#include <string>
#include <string_view>

namespace reading {

/// Code points of UTF-8 text; a malformed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t codePoint);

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
