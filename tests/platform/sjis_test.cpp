#include "platform/sjis.h"

#include <gtest/gtest.h>

using platform::sjisCharToCodePoint;
using platform::sjisToUtf8;
using platform::utf8ToSjis;

TEST(Sjis, RoundTripsKanjiKanaAndHalfWidthKatakana) {
    const std::string utf8 = "視力障害者用 ＲＡＶＩＫ ｴｽｹｰﾌﾟ ・";
    const auto sjis = utf8ToSjis(utf8);
    ASSERT_TRUE(sjis);
    EXPECT_EQ(sjisToUtf8(*sjis), utf8);
    // Half-width katakana are one byte each, kanji and full-width letters two.
    EXPECT_EQ(utf8ToSjis("ｱ")->size(), 1u);
    EXPECT_EQ(*utf8ToSjis("ｱ"), "\xB1");
    EXPECT_EQ(*utf8ToSjis("視"), "\x8E\x8B");
    EXPECT_EQ(*utf8ToSjis("・"), "\x81\x45");
}

TEST(Sjis, RefusesTextWithoutShiftJisForm) {
    EXPECT_FALSE(utf8ToSjis("emoji \xF0\x9F\x98\x80"));
}

TEST(Sjis, ReplacesBytesThatDoNotDecode) {
    // A lone lead byte at the end and an invalid trail byte each become U+FFFD.
    EXPECT_EQ(sjisToUtf8("a\x81"), "a\xEF\xBF\xBD");
    EXPECT_EQ(sjisToUtf8(std::string_view("\x81\x20", 2)).substr(0, 3), "\xEF\xBF\xBD");
}

TEST(Sjis, DecodesSingleCharacters) {
    EXPECT_EQ(sjisCharToCodePoint("A"), U'A');
    EXPECT_EQ(sjisCharToCodePoint("\xB1"), U'\uFF71');
    EXPECT_EQ(sjisCharToCodePoint("\x8E\x8B"), U'視');
    EXPECT_FALSE(sjisCharToCodePoint("\x81"));
    EXPECT_FALSE(sjisCharToCodePoint(""));
    EXPECT_FALSE(sjisCharToCodePoint("ab"));
}
