#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "app/menu_choices.h"
#include "app_fixture.h"
#include "panels_texts.h"
#include "platform/dos_text.h"
#include "platform/pc98_keyboard.h"

namespace pc98 = platform::pc98;
using platform::SHIFT_STATUS_SHIFT;
using platform::ToneEvent;

namespace {

/// Keys the test hands over one at a time, each when the program waits for one.
class KeysOnDemand {
  public:
    struct Press {
        std::uint8_t key;
        std::uint8_t status = 0;
    };
    explicit KeysOnDemand(std::vector<Press> presses) : presses_(std::move(presses)) {}

    /// Presses the next key; throws KeysUsedUp when there is none. onWait sees each wait first.
    void attach(platform::HeadlessKeyboard& keys, std::function<void()> onWait = {}) {
        keys.setWaitHook([this, onWait](platform::HeadlessKeyboard& k) {
            if (onWait)
                onWait();
            if (next_ == presses_.size())
                throw KeysUsedUp{};
            k.pressKey(presses_[next_].key, presses_[next_].status);
            ++next_;
        });
    }

  private:
    std::vector<Press> presses_;
    std::size_t next_ = 0;
};

}  // namespace

TEST_F(AppTest, StartsWithTheTitleAndTheMenuAndRepeatsTheMenuOnAnyOtherKey) {
    directory.copyShipped("ravik.dat");
    KeysOnDemand keys({{pc98::KEY_X}, {pc98::KEY_SPACE}});
    keys.attach(hardware.keys);
    EXPECT_FALSE(runProgram());
    const std::string menu(texts::MENU_TEXT);
    // The fixed menu, then the line of the choices added since.
    const std::string added = addedMenuChoicesLine();
    EXPECT_EQ(added, sjis("６記録を聞く ７ｺﾄﾊﾞ ８苦手"));
    // Then how to type the menu's ?, heard otherwise only as ハテナ.
    const std::string question(resetKeyHintSpoken());
    EXPECT_EQ(addedMenuChoicesDrawn(), sjis("６記録を聞く ７ｺﾄﾊﾞ ８苦手 ?=ｼﾌﾄ+/"));
    EXPECT_EQ(spoken(), (std::vector<std::string>{std::string(texts::TITLE_SPOKEN), menu, added, question,
                                                  menu, added, question, menu, added, question}));
}

TEST_F(AppTest, FarewellEndsOnTheFirstKeyTypedAfterItAppeared) {
    // '5' and a key typed straight after it are already waiting: that key must not end the
    // farewell, which then waits for one more.
    hardware.keys.pressKey(pc98::KEY_5);
    hardware.keys.pressKey(pc98::KEY_A);
    EXPECT_FALSE(runProgram());

    KeysOnDemand keys({{pc98::KEY_5}, {pc98::KEY_B}});
    hardware.log.clear();
    keys.attach(hardware.keys);
    EXPECT_TRUE(runProgram());
    const auto speech = spoken();
    ASSERT_FALSE(speech.empty());
    EXPECT_EQ(speech.back(), std::string(texts::FAREWELL_SPOKEN));
    // The farewell tune at tempo 200, and the beeper left at 2000 Hz when the program ends.
    EXPECT_EQ(hardware.log.only<ToneEvent>(),
              (std::vector<ToneEvent>{
                  {88, 400}, {93, 200}, {104, 200}, {117, 200}, {132, 200}, {140, 800}, {2000, 0}}));
    for (const char* name : {"ravikk.lvl", "ravika.lvl", "raviko.lvl"}) {
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
}

TEST_F(AppTest, PracticeIgnoresShiftEscAsItsFirstKeyAndClearsTheScreenAfter) {
    directory.copyShipped("ravik.dat");
    bool titleBarSeenAtMenuAfterPractice = true;
    int menusShown = 0;
    KeysOnDemand keys({{pc98::KEY_1},
                       {pc98::KEY_ESC, SHIFT_STATUS_SHIFT},
                       {pc98::KEY_A},
                       {pc98::KEY_ESC, SHIFT_STATUS_SHIFT}});
    const std::string menu(texts::MENU_TEXT);
    const std::string added = addedMenuChoicesLine();
    const std::string lastOfMenu(resetKeyHintSpoken());
    keys.attach(hardware.keys, [&] {
        const auto speech = spoken();
        if (!speech.empty() && speech.back() == lastOfMenu && ++menusShown == 2) {
            // The title bar's frame (colour 15, shown as 7) is gone: the screen was cleared.
            titleBarSeenAtMenuAfterPractice = hardware.screen.framebuffer().at(1, 1) != 0;
        }
    });
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(menusShown, 2);
    EXPECT_FALSE(titleBarSeenAtMenuAfterPractice);
    const auto speech = spoken();
    const std::string esc(ESCAPE_KEY_NAME);
    const std::vector<std::string> expected{std::string(texts::TITLE_SPOKEN),
                                            menu,
                                            added,
                                            lastOfMenu,
                                            std::string(texts::TITLE_SPOKEN),
                                            sjis("自由にキーボードを押してみてね。"),
                                            sjis("ｼﾌﾄ"),
                                            esc,
                                            sjis("終わりたいときは、Shift+ESCだよ"),
                                            "a",
                                            sjis("ｼﾌﾄ"),
                                            esc,
                                            menu,
                                            added,
                                            lastOfMenu};
    EXPECT_EQ(speech, expected);
}

TEST_F(AppTest, PassingTheLastLevelEndsWithTheClosingPanelOnEscOnly) {
    directory.copyShipped("ravik.dat");
    directory.write("ravika.lvl", "2");
    directory.write("RAVIKa01.MON", "t\n60\n0\na\n");
    bool titleBarKept = false;
    const std::string closing(texts::CLOSING_TEXT);
    KeysOnDemand keys({{pc98::KEY_2}, {pc98::KEY_A}, {pc98::KEY_RETURN}, {pc98::KEY_ESC}});
    keys.attach(hardware.keys, [&] {
        const auto speech = spoken();
        if (std::find(speech.begin(), speech.end(), closing) != speech.end()) {
            titleBarKept = hardware.screen.framebuffer().at(1, 1) == 7;
        }
    });
    EXPECT_TRUE(runProgram());
    EXPECT_TRUE(titleBarKept);
    const auto speech = spoken();
    const std::string hint(texts::ESC_ENDS_SPOKEN);
    ASSERT_GE(speech.size(), 4u);
    // The closing text, the way out, and the way out again after each of A and RETURN.
    EXPECT_EQ(std::vector<std::string>(speech.end() - 4, speech.end()),
              (std::vector<std::string>{closing, hint, hint, hint}));
    EXPECT_EQ(platform::readDosTextFile("ravika.lvl").value_or("unread"), "2");
}

TEST_F(AppTest, AFaultDuringAChallengeLeavesTheProgramInsteadOfTheClosingPanel) {
    directory.copyShipped("ravik.dat");
    directory.write("RAVIKa01.MON", "t\n60\n0\na\n");
    // '2' at the menu, then the key wait fails while the question waits for its answer.
    int waits = 0;
    hardware.keys.setWaitHook([&](platform::HeadlessKeyboard& k) {
        if (++waits == 1) {
            k.pressKey(pc98::KEY_2);
            return;
        }
        throw std::runtime_error("the keyboard went away");
    });
    EXPECT_THROW(runProgram(), std::runtime_error);
    for (const auto& text : spoken()) {
        EXPECT_NE(text, std::string(texts::CLOSING_TEXT));
    }
    EXPECT_FALSE(std::filesystem::exists("ravika.lvl"));
}

TEST_F(AppTest, LevelResetWritesOneToEveryLevelFile) {
    directory.write("ravika.lvl", "7");
    KeysOnDemand keys(
        {{pc98::KEY_SLASH, SHIFT_STATUS_SHIFT}, {pc98::KEY_SLASH, SHIFT_STATUS_SHIFT}});  // '?' '?'
    keys.attach(hardware.keys);
    EXPECT_FALSE(runProgram());
    for (const char* name : {"ravikk.lvl", "ravika.lvl", "raviko.lvl"}) {
        EXPECT_EQ(platform::readDosTextFile(name).value_or("unread"), "1") << name;
    }
}

// The kana challenge needs a カナ lock: on the US keyboard the menu says why there is none and
// comes back, and the learner's progress tells no kana level; on the JIS keyboard the challenge
// starts with its first level's title.
TEST_F(AppTest, TheKanaChallengeIsOfferedOnlyWhereTheKeyboardHasAKanaLock) {
    struct Case {
        settings::KeyboardChoice keyboard;
        bool offered;
    };
    for (const Case c : {Case{settings::KeyboardChoice::Us, false}, Case{settings::KeyboardChoice::Jis, true},
                         Case{settings::KeyboardChoice::Pc98, true}}) {
        ScratchDirectory folder;
        folder.copyShipped("ravik.dat");
        folder.copyShipped("RAVIKk01.MON");
        platform::HeadlessMachine machine;
        // The progress, the kana challenge, then a key that takes the message away where the
        // challenge is not offered (in a challenge, a first wrong answer).
        KeysOnDemand keys({{pc98::KEY_6}, {pc98::KEY_3}, {pc98::KEY_X}});
        keys.attach(machine.keys);
        settings::Settings chosen;
        chosen.keyboard = c.keyboard;
        EXPECT_FALSE(test_support::runHeadlessProgram(machine, chosen, nullptr));
        std::vector<std::string> said;
        for (const auto& e : machine.log.only<platform::SpeakEvent>()) {
            said.push_back(e.sjisText);
        }
        const std::string why(keyboard::noKanaLockMessage().spoken);
        const bool toldWhy = std::find(said.begin(), said.end(), why) != said.end();
        const bool started = std::any_of(said.begin(), said.end(), [](const std::string& text) {
            return text.find(sjis("ﾁﾄｼﾊ")) != std::string::npos;
        });
        const std::string levels =
            c.offered ? sjis("あなたのレベルは、アルファベット1、カナ1、その他1、ことば1だよ。")
                      : sjis("あなたのレベルは、アルファベット1、その他1、ことば1だよ。");
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const std::string& text) {
            return text.starts_with(levels);
        })) << static_cast<int>(c.keyboard);
        EXPECT_EQ(toldWhy, !c.offered) << static_cast<int>(c.keyboard);
        EXPECT_EQ(started, c.offered) << static_cast<int>(c.keyboard);
        if (!c.offered) {
            // The message stays until the key, then the menu comes back.
            const auto told = std::find(said.begin(), said.end(), why);
            ASSERT_NE(told, said.end());
            ASSERT_NE(told + 1, said.end());
            EXPECT_EQ(told[1], std::string(texts::MENU_TEXT)) << "back at the menu after a key";
        }
    }
}

TEST_F(AppTest, AVerdictCutByAKeyIsSaidAgainBeforeItsTune) {
    directory.copyShipped("ravik.dat");
    directory.write("RAVIKa01.MON", "t\n60\n0\na\n");
    const std::string passed(texts::PASSED_SPOKEN);
    // Keys when the program waits: '2', then the answer; then ESC at the end.
    KeysOnDemand keys({{pc98::KEY_2}, {pc98::KEY_A}, {pc98::KEY_ESC}});
    keys.attach(hardware.keys);
    // Twice a key pressed while the verdict is being said: it cuts it each time.
    int cuts = 0;
    hardware.keys.setPollHook([&](platform::HeadlessKeyboard& k) {
        const auto speech = spoken();
        if (!speech.empty() && speech.back() == passed && cuts < 2 &&
            std::count(speech.begin(), speech.end(), passed) > cuts) {
            ++cuts;
            k.pressKey(pc98::KEY_X);
        }
    });
    EXPECT_FALSE(runProgram());
    EXPECT_EQ(cuts, 2);
    // The verdict three times, the last one heard whole, then the tune, then the way back.
    std::vector<std::string> afterStatistics;
    bool seen = false;
    for (const auto& event : hardware.log.events()) {
        if (const auto* said = std::get_if<platform::SpeakEvent>(&event)) {
            seen = seen || said->sjisText.starts_with(sjis("出題数"));
            if (seen) {
                afterStatistics.push_back(said->sjisText);
            }
        } else if (seen && std::holds_alternative<platform::ToneEvent>(event) &&
                   afterStatistics.back() != "tone") {
            afterStatistics.push_back("tone");
        }
    }
    ASSERT_GE(afterStatistics.size(), 6u);
    EXPECT_EQ(
        std::vector<std::string>(afterStatistics.begin() + 1, afterStatistics.begin() + 6),
        (std::vector<std::string>{passed, passed, passed, "tone", std::string(texts::ESC_RETURNS_SPOKEN)}));
}
