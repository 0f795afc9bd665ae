// The speech-text path that every teacher's title and question goes through: Shift JIS bytes to
// the kana reading (MeCab, the shipped lexicon, number readings) and on to the input the
// built-in voice gives espeak-ng. The reading is valid UTF-8 of kana, pauses and single spaces,
// with no pause or space at either end or doubled; it is the same from Shift JIS as from the
// same text in UTF-8; the voice's input keeps its phoneme brackets balanced and their contents
// in espeak-ng's mnemonics.

#include <memory>
#include <string>

#include "fuzz_support.h"
#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"
#include "reading/kana_phonemes.h"
#include "reading/reading_converter.h"
#include "shipped_data.h"

namespace {

reading::ReadingConverter& converter() {
    static const std::unique_ptr<reading::ReadingConverter> loaded = [] {
        auto lexicon = reading::ReadingLexicon::load(fuzz::shippedDataDirectory() / "reading_lexicon.txt");
        FUZZ_CHECK(lexicon.has_value());
        auto made = reading::ReadingConverter::create(reading::IPADIC_UTF8_DIRECTORY, std::move(*lexicon));
        FUZZ_CHECK(made != nullptr);
        return made;
    }();
    return *loaded;
}

bool isReadingCharacter(char32_t c) {
    // Kana, and kanji the dictionary has no reading for, which stay for the voice to read.
    return reading::isJapaneseWordCharacter(c) || c == U'、' || c == U' ';
}

void checkReading(std::string_view kana) {
    const std::u32string text = platform::decodeUtf8(kana);
    FUZZ_CHECK(platform::encodeUtf8(text) == kana);  // valid UTF-8, nothing replaced
    for (const char32_t c : text) {
        FUZZ_CHECK(isReadingCharacter(c));
    }
    if (!text.empty()) {
        FUZZ_CHECK(text.front() != U'、' && text.front() != U' ');
        FUZZ_CHECK(text.back() != U'、' && text.back() != U' ');
    }
    FUZZ_CHECK(text.find(U"、、") == std::u32string::npos);
    FUZZ_CHECK(text.find(U"  ") == std::u32string::npos);
}

bool isMnemonicCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '\\' || c == '`' ||
           c == '~' || c == ':' || c == '?' || c == '\'' || c == ',' || c == ' ';
}

void checkVoiceInput(std::string_view input) {
    bool inPhonemes = false;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input.substr(i, 2) == "[[") {
            FUZZ_CHECK(!inPhonemes);
            inPhonemes = true;
            ++i;
        } else if (input.substr(i, 2) == "]]") {
            FUZZ_CHECK(inPhonemes);
            inPhonemes = false;
            ++i;
        } else if (inPhonemes) {
            FUZZ_CHECK(isMnemonicCharacter(input[i]));
        } else {
            FUZZ_CHECK(input[i] != '[' && input[i] != ']');
        }
    }
    FUZZ_CHECK(!inPhonemes);
}

/// What braille writes: no blank at either end, at most the two after a full stop in a row.
void checkWritten(std::string_view written) {
    FUZZ_CHECK(!written.starts_with(' ') && !written.ends_with(' '));
    FUZZ_CHECK(written.find("   ") == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sjis = fuzz::asText(data, size);
    const std::string kana = converter().toKana(sjis, reading::Encoding::ShiftJis);
    checkReading(kana);
    FUZZ_CHECK(converter().toKana(platform::sjisToUtf8(sjis)) == kana);
    // Nothing unsayable is lost in a way that makes text out of nothing.
    if (sjis.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        FUZZ_CHECK(kana.empty());
    }
    checkVoiceInput(reading::kanaToEspeakInput(kana));
    // Braille's text comes from the same reading as the voice's.
    const reading::TextReading both = converter().read(platform::sjisToUtf8(sjis));
    FUZZ_CHECK(both.spoken == kana);
    checkWritten(both.written);
    // The same bytes as UTF-8 (when they are) go the same way.
    checkReading(converter().toKana(sjis));
    return 0;
}
