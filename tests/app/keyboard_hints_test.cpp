// What the program tells about the keyboard: the locks as they switch, and the keys the hints
// name, for each keyboard the table knows.

#include <gtest/gtest.h>

#include <string>

#include "app/keyboard_hints.h"
#include "app/menu_choices.h"
#include "app_fixture.h"

namespace {

/// Columns the message panel shows at its size (Part of the panel table: 37 × 1).
constexpr std::size_t MESSAGE_COLUMNS = 37;

TEST(KeyboardHints, EachLockSwitchIsNamedLikeTheKeys) {
    EXPECT_EQ(lockSwitchSpoken(platform::SHIFT_STATUS_KANA, true), sjis("ｶﾅ ｵﾝ"));
    EXPECT_EQ(lockSwitchSpoken(platform::SHIFT_STATUS_KANA, false), sjis("ｶﾅ ｵﾌ"));
    EXPECT_EQ(lockSwitchSpoken(platform::SHIFT_STATUS_CAPS, true), sjis("ｷｬﾌﾟｽ ｵﾝ"));
    EXPECT_EQ(lockSwitchSpoken(platform::SHIFT_STATUS_CAPS, false), sjis("ｷｬﾌﾟｽ ｵﾌ"));
}

struct KeyboardCase {
    KeyboardKind keyboard;
    const char* warningSpoken;
    const char* switchDrawn;
    const char* chordSpoken;
};

TEST(KeyboardHints, NameTheKeysOfTheKeyboardAndFitTheMessagePanel) {
    for (const KeyboardCase& c : {
             KeyboardCase{KeyboardKind::PC, "ｶﾅﾛｯｸｶﾞ ｵﾝﾀﾞﾖ ｶﾀｶﾅﾋﾗｶﾞﾅｷｰｶ ｽｸﾛｰﾙﾛｯｸﾃﾞ ｵﾌﾆ ｼﾃﾈ",
                          "カナロックはScrollLock/カタカナでオン", "ﾓｳｲﾁﾄﾞ ｷｸﾆﾊ ｺﾝﾄﾛｰﾙ ｵﾙﾄ ｽﾍﾟｰｽ"},
             KeyboardCase{KeyboardKind::PC9801, "ｶﾅﾛｯｸｶﾞ ｵﾝﾀﾞﾖ ｶﾅｷｰﾃﾞ ｵﾌﾆ ｼﾃﾈ", "カナロックはカナキーでオン",
                          "ﾓｳｲﾁﾄﾞ ｷｸﾆﾊ ｺﾝﾄﾛｰﾙ ｸﾞﾗﾌ ｽﾍﾟｰｽ"},
         }) {
        EXPECT_EQ(kanaLockOnWarning(c.keyboard).spoken, sjis(c.warningSpoken));
        EXPECT_EQ(kanaLockSwitchHint(c.keyboard).drawn, sjis(c.switchDrawn));
        EXPECT_EQ(repeatChordHint(c.keyboard).spoken, sjis(c.chordSpoken));
        // A drawn hint beyond the panel's columns would lose the key's name off its end.
        for (const Hint& hint :
             {kanaLockOnWarning(c.keyboard), kanaLockSwitchHint(c.keyboard), repeatChordHint(c.keyboard)}) {
            EXPECT_LE(hint.drawn.size(), MESSAGE_COLUMNS) << platform::sjisToUtf8(hint.drawn);
        }
    }
    EXPECT_LE(addedMenuChoicesDrawn().size(), MESSAGE_COLUMNS);
}

}  // namespace
