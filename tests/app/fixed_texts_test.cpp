#include <gtest/gtest.h>

#include "panels_texts.h"

// The long texts are laid out for the grids of their panels, so their byte lengths are exact.
TEST(FixedTexts, LongTextsHaveTheirExactLengths) {
    EXPECT_EQ(texts::MENU_TEXT.size(), 141u);
    EXPECT_EQ(texts::CLOSING_TEXT.size(), 83u);
    EXPECT_EQ(texts::FAREWELL_TEXT.size(), 43u);
}

TEST(FixedTexts, AreShiftJis) {
    // Half-width katakana are single bytes, kanji and full-width spaces two.
    EXPECT_EQ(texts::FAREWELL_SPOKEN.substr(0, 2), "\xC0\xC9");  // ﾀﾉ
    EXPECT_EQ(texts::MENU_TEXT.substr(3, 2), "\x90\x94");        // 数
    EXPECT_EQ(texts::MENU_TEXT.substr(25, 2), "\x81\x40");       // the full-width space after １
    EXPECT_NE(texts::TITLE_TEXT.find("Version 1.21"), std::string_view::npos);
    EXPECT_NE(texts::TITLE_SPOKEN.find("1.11"), std::string_view::npos);
}

// The message panel has 37 columns: the texts shown there fit on its one row.
TEST(FixedTexts, ResetQuestionAndAnswerFitTheMessagePanel) {
    EXPECT_LE(texts::RESET_CONFIRM_TEXT.size(), 37u);
    EXPECT_LE(texts::RESET_KEPT_TEXT.size(), 37u);
    EXPECT_EQ(texts::RESET_CONFIRM_TEXT.substr(texts::RESET_CONFIRM_TEXT.size() - 2), "\x81\x48");  // ？
}
