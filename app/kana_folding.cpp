#include "app/kana_folding.h"

#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"

std::u32string foldKanaWidth(std::string_view sjis) {
    // The reading library's folding (half-width kana with their marks, full-width ASCII and
    // spaces), then hiragana as katakana. The key names write the yen sign as byte 5C, which
    // CP932 decodes as the backslash: a teacher's ￥ or ¥ is that key.
    std::u32string folded = reading::foldForReading(platform::decodeUtf8(platform::sjisToUtf8(sjis)),
                                                    [](char32_t) { return false; });
    for (char32_t& c : folded) {
        if (reading::isHiragana(c)) {
            c += U'ァ' - U'ぁ';
        } else if (c == U'\u00A5') {
            c = U'\\';
        }
    }
    return folded;
}
