// Folding a question and the key names to one form, so that a question typed in full-width kana
// finds the half-width name it means.

#include "app/kana_folding.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/sjis.h"

namespace {

std::u32string folded(const std::string& utf8) {
    return foldKanaWidth(platform::utf8ToSjis(utf8).value());
}

}  // namespace

TEST(KanaFolding, HalfWidthFullWidthAndHiraganaMeet) {
    struct Case {
        const char* text;
        const char32_t* expected;
    };
    const Case cases[] = {
        {"ｴｽｹｰﾌﾟ", U"エスケープ"},
        {"エスケープ", U"エスケープ"},
        {"えすけーぷ", U"エスケープ"},
        {"ﾊﾞｯｸｽﾍﾟｰｽ", U"バックスペース"},
        {"ｶﾞｷﾞｸﾞｹﾞｺﾞ", U"ガギグゲゴ"},
        {"ﾂﾞ", U"ヅ"},
        {"ｳﾞ", U"ヴ"},
        {"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", U"パピプペポ"},
        {"ｱﾞ", U"ア゛"},  // no voiced ア
        {"ｯﾞ", U"ッ゛"},
        {"ﾞ", U"゛"},
        {"Ａｂ１", U"Ab1"},
        {"a b", U"a b"},
        {"　", U" "},
        {"｡｢｣､･", U"。「」、・"},
        {"￥", U"\\"},  // the ¥ key, byte 5C
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folded(c.text), std::u32string(c.expected)) << c.text;
    }
}
