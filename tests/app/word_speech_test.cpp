// How the words challenge says kana and tells keys: small kana and signs by name, a small kana
// typed after its kana said with it, and the keys of a kana found on the keyboard.

#include <gtest/gtest.h>

#include "app/kana_keys.h"
#include "app/menu_choices.h"
#include "app/ravik_keys.h"
#include "app/word_typer.h"
#include "platform/pc98_keyboard.h"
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

TEST(KanaKeys, EachKanaAndItsMarksHaveTheirKeyAndTheKeyTypesThem) {
    namespace pc98 = platform::pc98;
    struct KeyOf {
        char32_t kana;
        std::uint8_t keyCode;
        bool shift;
    };
    const KeyOf cases[] = {{U'ｶ', pc98::KEY_T, false},
                           {U'ﾞ', pc98::KEY_AT, false},
                           {U'ﾟ', pc98::KEY_LEFT_BRACKET, false},
                           {U'ｯ', pc98::KEY_Z, true},
                           {U'ｰ', pc98::KEY_YEN, false}};
    for (const KeyOf& c : cases) {
        const auto key = keyTypingKana(c.kana);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->scanCode, c.keyCode);
        EXPECT_EQ((key->modifiers & MOD_SHIFT_2) != 0, c.shift);
        EXPECT_EQ(kanaTypedBy(*key), c.kana);
    }
    const auto letter = keyTypingCharacter('k');
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->scanCode, pc98::KEY_K);
    EXPECT_FALSE(kanaTypedBy(*letter));
    EXPECT_FALSE(keyTypingKana(U'か'));
}

TEST(MenuChoices, TheAddedLineIsBuiltFromTheTableInTheMenusStyle) {
    EXPECT_EQ(addedMenuChoicesLine(), sjis("６記録を聞く ７ｺﾄﾊﾞ ８苦手"));
    ASSERT_EQ(addedMenuChoices().size(), 3u);
    EXPECT_EQ(addedMenuChoices()[1].key, WORDS_CHALLENGE_KEY);
}

}  // namespace
