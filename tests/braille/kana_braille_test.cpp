// Japanese six-dot braille of what the program says, through liblouis' table and the speech's
// readings.

#include <gtest/gtest.h>

#include <filesystem>

#include "devices/braille/braille_service.h"
#include "platform/sjis.h"
#include "reading/kana_braille_translator.h"

namespace {

using platform::cellsOfDotsText;
using platform::dotsText;

class KanaBraille : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(platform::JAPANESE_BRAILLE_TABLE)) {
            GTEST_SKIP() << "liblouis' Japanese table is not installed (package liblouis-data)";
        }
        translator_ = platform::makeKanaBrailleTranslator();
        ASSERT_NE(translator_, nullptr);
    }
    std::string dots(std::string_view utf8) { return dotsText(translator_->translate(utf8)); }

    std::unique_ptr<platform::KanaBrailleTranslator> translator_;
};

struct Case {
    const char* text;
    const char* dots;
};

TEST_F(KanaBraille, WritesKeyNamesKanaDigitsAndLatinLettersInSixDotBraille) {
    const Case cases[] = {
        // Key names as the program speaks them, in half-width katakana.
        {"ｼﾌﾄ", "1256|1346|2345"},
        {"ｴｽｹｰﾌﾟ", "124|1456|1246|25|6|1346"},  // long-vowel mark, semi-voiced prefix
        {"ﾘﾀｰﾝ", "125|135|25|356"},
        {"ﾃﾞﾘｰﾄ", "5|12345|125|25|2345"},  // voiced prefix
        // Kana with voiced and semi-voiced marks, small tsu, yōon, special sounds.
        {"ｶﾞｯｺｳ", "5|16|2|246|14"},
        {"ﾊﾟﾝ", "6|136|356"},
        {"ｷｬ", "4|16"},
        {"ｼﾞｭｰ", "45|1456|25"},
        {"ﾋﾟｮ", "46|2346"},
        {"ﾌｧﾝｸｼｮﾝ", "26|136|356|146|4|2456|356"},
        {"きゃく", "4|16|146"},  // hiragana as the same kana
        {"カナ カナ", "16|13||16|13"},
        // Digits after the number sign; a kana of the ア or ラ row after a number needs the
        // connecting sign, one of another row does not.
        {"123", "3456|1|12|14"},
        {"1.11", "3456|1|2|1|1"},
        {"1ｱ", "3456|1|36|1"},
        {"3ﾗ", "3456|14|36|15"},
        {"10ﾌﾟﾝ", "3456|1|245|6|1346|356"},
        {"１２", "3456|1|12"},  // full-width digits are digits
        // Latin letters after the foreign-letter sign, capitals after the capital sign (doubled
        // for a word of capitals).
        {"a", "56|1"},
        {"Shift", "56|6|234|125|24|124|2345"},
        {"ESC", "56|6|6|15|234|14"},
        {"f1", "56|124|3456|1"},
        // The voiced and semi-voiced marks alone, as the keys that type them are named.
        {"ﾞ", "5"},
        {"ﾟ", "6"},
        // Punctuation and signs; the blanks the table puts around a sign are not kept at the ends.
        {"ｱ、ｲ。", "1|56||12|256"},
        {"+", "26"},
        {"1+1", "3456|1||26||3456|1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dots(c.text), c.dots) << c.text;
    }
}

TEST_F(KanaBraille, WritesKanjiByTheirReading) {
    EXPECT_EQ(dots("練習"), "1245|356|4|1456|25");           // レンシュー
    EXPECT_EQ(dots("正答率"), "12456|12|2345|25|125|1345");  // セイトーリツ
    EXPECT_EQ(dots("１　練習"), "3456|1||1245|356|4|1456|25");
}

TEST_F(KanaBraille, TakesTheProgramsShiftJisText) {
    const auto sjis = platform::utf8ToSjis("ｼﾌﾄ 練習");
    ASSERT_TRUE(sjis);
    EXPECT_EQ(dotsText(translator_->translateSjis(*sjis)), "1256|1346|2345||1245|356|4|1456|25");
}

TEST_F(KanaBraille, EmptyTextIsNoCells) {
    EXPECT_TRUE(translator_->translate("").empty());
    EXPECT_TRUE(translator_->translate("   ").empty());
}

TEST(BrailleCells, DotsTextRoundTrips) {
    const platform::BrailleCells cells{platform::cellOfDots("1"), 0, platform::cellOfDots("3456"),
                                       platform::cellOfDots("78")};
    EXPECT_EQ(dotsText(cells), "1||3456|78");
    EXPECT_EQ(cellsOfDotsText("1| |3456|78"), cells);
}

}  // namespace
