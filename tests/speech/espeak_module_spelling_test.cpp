// What speech-dispatcher's espeak-ng module says for the program's texts: the phonemes espeak-ng
// reports for the very input the module gets (SSML of the text the driver sends), since the
// module takes no phonemes and says text by espeak-ng's own rules.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/voice/espeak_synthesizer.h"
#include "reading/espeak_ng_spelling.h"
#include "reading/reading_converter.h"
#include "tests/support/program_texts.h"

namespace {

class EspeakNgModule : public ::testing::Test {
  protected:
    void SetUp() override {
        converter_ = reading::loadShippedConverter();
        synthesizer_ = platform::EspeakSynthesizer::create();
        if (converter_ == nullptr || synthesizer_ == nullptr) {
            GTEST_SKIP() << "the MeCab IPA dictionary or espeak-ng's Japanese voice is not installed here";
        }
    }
    /// The module's phonemes for the text as the driver sends it, stress marks left out.
    std::string modulePhonemes(std::string_view text, bool spelt = true) {
        const std::string kana = converter_->toKana(text);
        const std::string sent = spelt ? reading::spellForEspeakNgText(kana) : kana;
        std::string out;
        for (const char c : synthesizer_->ssmlPhonemes(reading::espeakNgModuleInput(sent))) {
            if (c != '\'' && c != ',') {
                out.push_back(c);
            }
        }
        return out;
    }

    std::unique_ptr<reading::ReadingConverter> converter_;
    std::unique_ptr<platform::EspeakSynthesizer> synthesizer_;
};

TEST_F(EspeakNgModule, SaysTheWordsItsRulesGetWrongAsTheyAreSaid) {
    const struct {
        const char* text;
        const char* phonemes;
    } cases[] = {
        {"さあ頑張ろう", "sa:gaN\\bar`o:"},
        {"w", "dabur`uju:"},
        {"全部", "zeN\\bu"},
        {"300", "saN\\b_jaku"},
        {"600", "r`o? p_jaku"},
        {"800", "ha? p_jaku"},
        {"1本", "i? poN\\"},
        {"1分", "ippuN\\"},
        {"鉛筆", "eN\\pit_su"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modulePhonemes(c.text), c.phonemes) << c.text;
        EXPECT_EQ(reading::mispronunciation(modulePhonemes(c.text)), "") << c.text;
    }
    // As the readings are, the module's rules say them wrong.
    for (const char* text : {"さあ頑張ろう", "w", "全部", "300", "600", "800"}) {
        EXPECT_NE(reading::mispronunciation(modulePhonemes(text, false)), "") << text;
    }
}

TEST_F(EspeakNgModule, SaysEveryProgramTextAsJapaneseIsSaid) {
    const auto texts = test_support::programTexts(RAVIK_SOURCE_DIR);
    ASSERT_GT(texts.size(), 250u) << "the program's texts were not all found under " << RAVIK_SOURCE_DIR;
    for (const std::string& text : texts) {
        const std::string phonemes = modulePhonemes(text);
        EXPECT_EQ(reading::mispronunciation(phonemes), "") << text << ": " << phonemes;
    }
}

}  // namespace
