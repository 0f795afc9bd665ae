/*
 * Brings Shift JIS text to one comparable form: decoded to UTF-32, then mapped character by
 * character. Half-width kana go through a table and absorb a following voiced or semi-voiced mark;
 * hiragana and full-width ASCII are shifted by a fixed distance. Other characters pass unchanged.
 */
#include "app/kana_folding.h"

#include <cstdint>

#include "platform/sjis.h"

namespace {

/// U+FF61 … U+FF9F in order, as full-width characters.
constexpr std::u32string_view FULL_WIDTH_OF_HALF_WIDTH =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
    U"ヤユヨラリルレロワン゛゜";

constexpr char32_t VOICED_MARK = U'\uFF9E';
constexpr char32_t SEMI_VOICED_MARK = U'\uFF9F';

bool takesVoicedMark(char32_t c) {
    // ッ lies inside the range カ to ト but has no voiced form.
    return (c >= U'カ' && c <= U'ト' && c != U'ッ') || (c >= U'ハ' && c <= U'ホ') || c == U'ウ';
}

bool takesSemiVoicedMark(char32_t c) {
    return c >= U'ハ' && c <= U'ホ';
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string result;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<std::uint8_t>(utf8[i]);
        // The lead byte alone gives the length; this relies on well-formed input, as foldKanaWidth
        // supplies.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1   ? lead
                     : length == 2 ? (lead & 0x1F)
                     : length == 3 ? (lead & 0x0F)
                                   : (lead & 0x07);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
        }
        result.push_back(c);
        i += length;
    }
    return result;
}

}  // namespace

std::u32string foldKanaWidth(std::string_view sjis) {
    // sjisToUtf8 always gives well-formed UTF-8.
    const std::u32string text = decodeUtf8(platform::sjisToUtf8(sjis));
    std::u32string folded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= U'\uFF61' && c <= U'\uFF9F') {
            c = FULL_WIDTH_OF_HALF_WIDTH[c - U'\uFF61'];
            const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
            if (next == VOICED_MARK && takesVoicedMark(c)) {
                // The voiced form directly follows its plain one (カ + 1 = ガ) and the semi-voiced
                // comes second (ハ + 2 = パ), but ヴ is not next to ウ. A mark that cannot join is
                // folded by itself on the next pass.
                c = c == U'ウ' ? U'ヴ' : c + 1;
                ++i;
            } else if (next == SEMI_VOICED_MARK && takesSemiVoicedMark(c)) {
                c += 2;
                ++i;
            }
        } else if (c >= U'ぁ' && c <= U'ゖ') {
            c += U'ァ' - U'ぁ';
        } else if (c >= U'！' && c <= U'～') {
            c = c - U'！' + U'!';
        } else if (c == U'\u3000') {
            c = U' ';
        }
        folded.push_back(c);
    }
    return folded;
}
