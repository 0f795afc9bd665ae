// How the words challenge says kana: small kana and signs by name, a small kana typed after its
// kana said with it.

#include <gtest/gtest.h>

#include "app/menu_choices.h"
#include "app/ravik_keys.h"
#include "app/word_typer.h"
#include "platform/sjis.h"

namespace {

std::string sjis(std::string_view utf8) {
    return platform::utf8ToSjis(utf8).value();
}

TEST(WordSpeech, KanaAreSaidSoThatEachIsHeard) {
    struct Said {
        std::u32string unit;
        const char* spoken;
    };
    const Said cases[] = {
        {U"か", "ｶ"},     {U"きゃ", "ｷｬ"},    {U"が", "ｶﾞ"}, {U"ゔ", "ｳﾞ"}, {U"っ", "ﾁｲｻｲﾂ"},
        {U"ゃ", "ﾁｲｻｲﾔ"}, {U"ー", "ﾉﾊﾞｼﾎﾞｳ"}, {U"、", "ﾃﾝ"}, {U"。", "ﾏﾙ"}, {U"ゐ", "ヰ"},
    };
    for (const Said& c : cases) {
        EXPECT_EQ(spokenKana(c.unit), sjis(c.spoken)) << platform::sjisToUtf8(sjis(c.spoken));
    }
    // ゃ typed by xya after き is said with it; っ never is.
    EXPECT_EQ(spokenCompletedKana(U"ゃ", U'き'), sjis("ｷｬ"));
    EXPECT_EQ(spokenCompletedKana(U"っ", U'き'), sjis("ﾁｲｻｲﾂ"));
    EXPECT_EQ(spokenCompletedKana(U"ゃ", U'っ'), sjis("ﾁｲｻｲﾔ"));
}

TEST(MenuChoices, TheAddedLineIsBuiltFromTheTableInTheMenusStyle) {
    EXPECT_EQ(addedMenuChoicesLine(), sjis("６記録を聞く ７ｺﾄﾊﾞ ８苦手"));
    ASSERT_EQ(addedMenuChoices().size(), 3u);
    EXPECT_EQ(addedMenuChoices()[1].key, WORDS_CHALLENGE_KEY);
}

}  // namespace
