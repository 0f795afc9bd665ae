// Japanese six-dot braille of what the program says, through liblouis' table and the speech's
// readings.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "devices/braille/braille_service.h"
#include "platform/sjis.h"
#include "reading/kana_braille_translator.h"
#include "tests/braille/braille_expectation.h"
#include "tests/braille/braille_text_cases.h"
#include "tests/support/program_texts.h"

namespace {

using reading::cellsOfDotsText;
using reading::dotsText;

class KanaBraille : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(reading::JAPANESE_BRAILLE_TABLE)) {
            GTEST_SKIP() << "liblouis' Japanese table is not installed (package liblouis-data)";
        }
        translator_ = platform::makeKanaBrailleTranslator();
        ASSERT_NE(translator_, nullptr);
    }
    std::string dots(std::string_view utf8) { return reading::dotsText(translator_->translate(utf8)); }

    std::unique_ptr<reading::KanaBrailleTranslator> translator_;
};

struct Case {
    const char* text;
    const char* dots;
};

TEST_F(KanaBraille, WritesKanaDigitsAndLatinLettersInSixDotBraille) {
    const Case cases[] = {
        // Kana with voiced and semi-voiced marks, small tsu, yōon, special sounds.
        {"ｼﾌﾄ", "シフト"},
        {"ｴｽｹｰﾌﾟ", "エスケープ"},
        {"ﾊﾟﾝ", "パン"},
        {"ｷｬ", "キャ"},
        {"ｼﾞｭｰ", "ジュー"},
        {"ﾋﾟｮ", "ピョ"},
        {"ﾌｧﾝｸｼｮﾝ", "ファンクション"},
        {"きゃく", "キャク"},  // hiragana as the same kana
        // Digits after the number sign; a kana of the ア or ラ row after a number needs the
        // connecting sign, one of another row does not.
        {"123", "#123"},
        {"1.11", "#1.11"},
        {"1ｱ", "#1~ア"},
        {"3ﾗ", "#3~ラ"},
        {"10ﾌﾟﾝ", "#10プン"},
        {"１２", "#12"},  // full-width digits are digits
        // Latin letters after the foreign-letter sign, capitals after the capital sign (doubled
        // for a word of capitals); a number after letters has its own sign.
        {"Shift", "*^shift"},
        {"ESC", "*^^esc"},
        {"f1", "*f#1"},
        {"1+1", "#1+#1"},
    };
    for (const Case& c : cases) {
        const auto expected = test_support::expectedCells(c.dots);
        ASSERT_TRUE(expected) << c.dots;
        EXPECT_EQ(dots(c.text), reading::dotsText(*expected)) << c.text;
    }
}

TEST_F(KanaBraille, ProgramAndTeacherTextsGiveTheCellsTheRulesGive) {
    for (const test_support::BrailleTextCase& c : test_support::BRAILLE_TEXT_CASES) {
        const auto expected = test_support::expectedCells(c.expected);
        ASSERT_TRUE(expected) << "the expectation has a character the notation does not know: " << c.expected;
        EXPECT_EQ(dots(c.text), reading::dotsText(*expected)) << c.text << "\n  expected " << c.expected;
    }
}

TEST_F(KanaBraille, EveryProgramTextIsWrittenInSixDotsWithItsOwnBlanksOnly) {
    const auto texts = test_support::programTexts(RAVIK_SOURCE_DIR);
    ASSERT_GT(texts.size(), 250u) << "the program's texts were not all found under " << RAVIK_SOURCE_DIR;
    for (const std::string& text : texts) {
        // A separator put between other texts (the menu's choices) is never written alone.
        if (text.find_first_not_of(" \xE3\x80") == std::string::npos) {
            continue;
        }
        const reading::BrailleCells cells = translator_->translate(text);
        const std::string shown = reading::dotsText(cells);
        EXPECT_FALSE(cells.empty()) << text;
        // Dots 7 and 8 are the table's marks of a kanji without a reading.
        EXPECT_TRUE(std::none_of(cells.begin(), cells.end(), [](std::uint8_t c) { return (c & 0xC0) != 0; }))
            << text << ": " << shown;
        EXPECT_EQ(shown.find("||||"), std::string::npos)
            << text << ": more than two blanks in a row: " << shown;
    }
}

TEST(BrailleExpectation, SpellsTheNotationCellByCell) {
    // The hand-written notation itself, against cells looked up in a braille table by hand.
    const auto cells = test_support::expectedCells("ガ_キャ#1*^a~ー");
    ASSERT_TRUE(cells);
    EXPECT_EQ(reading::dotsText(*cells), "5|16||4|16|3456|1|56|6|1|36|25");
    EXPECT_FALSE(test_support::expectedCells("漢"));
}

TEST_F(KanaBraille, TakesTheProgramsShiftJisText) {
    const auto sjis = platform::utf8ToSjis("ｼﾌﾄ 練習");
    ASSERT_TRUE(sjis);
    EXPECT_EQ(reading::dotsText(translator_->translateSjis(*sjis)), "1256|1346|2345||1245|356|4|1456|25");
}

TEST_F(KanaBraille, EmptyTextIsNoCells) {
    EXPECT_TRUE(translator_->translate("").empty());
    EXPECT_TRUE(translator_->translate("   ").empty());
}

TEST(BrailleCells, DotsTextRoundTrips) {
    const reading::BrailleCells cells{reading::cellOfDots("1"), 0, reading::cellOfDots("3456"),
                                      reading::cellOfDots("78")};
    EXPECT_EQ(reading::dotsText(cells), "1||3456|78");
    EXPECT_EQ(reading::cellsOfDotsText("1| |3456|78"), cells);
}

}  // namespace
