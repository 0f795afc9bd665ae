// The challenges as a learner meets them: the whole program on the headless machine, the
// shipped key names and question files, keys pressed one at a time as the program waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "app/key_name_table.h"
#include "app/ravik.h"
#include "app/service_objects.h"
#include "devices/headless/headless_machine.h"
#include "platform/dos_text.h"
#include "platform/pc98_keyboard.h"
#include "platform/sjis.h"
#include "temporary_directory.h"
#include "tests/support/headless_program.h"

namespace {

namespace pc98 = platform::pc98;

struct Press {
    std::uint8_t key;
    std::uint8_t status = 0;
};

using test_support::KeysUsedUp;

class ProgramChallengeTest : public InTemporaryDirectory {
  protected:
    void SetUp() override {
        InTemporaryDirectory::SetUp();
        const char* dir = std::getenv("RAVIK_DATA_DIR");
        if (dir == nullptr) {
            GTEST_SKIP() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
        }
        dataDir_ = dir;
        copyShipped("ravik.dat");
        ASSERT_EQ(names_.loadKeyNames("ravik.dat"), 0);
    }

    void copyShipped(const std::string& name) const {
        std::filesystem::copy_file(dataDir_ / name, name, std::filesystem::copy_options::overwrite_existing);
    }

    /// The questions of a shipped file, as the challenge reads them.
    std::vector<std::string> questionsOf(const std::string& name) const {
        const auto text = platform::readDosTextFile(dataDir_ / name).value();
        platform::TextReader reader(text);
        for (int i = 0; i < 3; ++i) {
            reader.readLine(78);
        }
        std::vector<std::string> questions;
        for (std::string line = reader.readLine(78); !line.empty(); line = reader.readLine(78)) {
            questions.push_back(line);
        }
        return questions;
    }

    /// The key a learner presses for a question: the one the table names so, or the one whose
    /// character it is, with the locks as the level asks.
    Press answerFor(const std::string& question, bool kanaLock) const {
        const std::uint8_t locks = kanaLock ? platform::SHIFT_STATUS_KANA : 0;
        for (const auto& key : pc98::allKeys()) {
            if (!pc98::entersKeyBuffer(key.keyCode)) {
                continue;
            }
            const auto press = pc98::keyPressFor(key.keyCode, locks);
            const auto name = names_.find(press.scanCode);
            if (name ? *name == question : question == std::string(1, static_cast<char>(press.charCode))) {
                return {key.keyCode, locks};
            }
        }
        ADD_FAILURE() << "no key answers " << platform::sjisToUtf8(question);
        return {pc98::KEY_ESC};
    }

    /// Runs the program from the start with these keys, one given at each wait. True when
    /// it ended by itself.
    bool runProgram(std::vector<Press> presses) {
        platform::HeadlessMachine hardware;
        std::deque<Press> pending(presses.begin(), presses.end());
        hardware.keys.setWaitHook([&](platform::HeadlessKeyboard& keys) {
            if (pending.empty()) {
                throw KeysUsedUp{};
            }
            keys.pressKey(pending.front().key, pending.front().status);
            pending.pop_front();
        });
        const bool ended = test_support::runHeadlessProgram(hardware);
        spoken_.clear();
        for (const auto& event : hardware.log.only<platform::SpeakEvent>()) {
            spoken_.push_back(platform::sjisToUtf8(event.sjisText));
        }
        tones_ = hardware.log.only<platform::ToneEvent>().size();
        return ended;
    }

    /// Where a text was first spoken, or the end.
    std::size_t spokenAt(const std::string& utf8) const {
        return static_cast<std::size_t>(std::find(spoken_.begin(), spoken_.end(), utf8) - spoken_.begin());
    }
    bool spokenStartingWith(const std::string& prefix) const {
        return std::any_of(spoken_.begin(), spoken_.end(),
                           [&](const auto& s) { return s.starts_with(prefix); });
    }

    std::filesystem::path dataDir_;
    KeyNameTable names_;
    std::vector<std::string> spoken_;
    std::size_t tones_ = 0;
};

TEST_F(ProgramChallengeTest, PassingTheFirstAlphabetLevelRaisesTheLevelAndItSurvivesARestart) {
    copyShipped("RAVIKa01.MON");
    copyShipped("RAVIKa02.MON");
    std::vector<Press> presses = {{pc98::KEY_2}};
    const auto questions = questionsOf("RAVIKa01.MON");
    ASSERT_FALSE(questions.empty());
    presses.push_back({pc98::KEY_Q});  // one wrong key first
    for (const auto& question : questions) {
        presses.push_back(answerFor(question, false));
    }
    presses.push_back({pc98::KEY_SPACE});  // ignored by the wait for ESC
    presses.push_back({pc98::KEY_ESC});
    presses.push_back({pc98::KEY_5});
    presses.push_back({pc98::KEY_X});
    EXPECT_TRUE(runProgram(presses));

    const std::string asked = std::to_string(questions.size() + 1);
    const std::string statistics =
        "出題数    " + std::string(3 - asked.size(), ' ') + asked + " 誤答数      1 正解率     " +
        std::to_string(100 * questions.size() / (questions.size() + 1)) + " 経過時間";
    EXPECT_TRUE(spokenStartingWith(statistics)) << statistics;
    EXPECT_LT(spokenAt("あなたのレベルは1だよ"), spokenAt("ｺﾞｳｶｸ"));
    EXPECT_LT(spokenAt("ｺﾞｳｶｸ"), spoken_.size());
    EXPECT_GT(tones_, 0u);
    EXPECT_EQ(readFile("ravika.lvl"), "2");

    // The next run starts at level 2 with its file; Shift+ESC leaves it without a write.
    EXPECT_TRUE(runProgram(
        {{pc98::KEY_2}, {pc98::KEY_ESC, platform::SHIFT_STATUS_SHIFT}, {pc98::KEY_5}, {pc98::KEY_X}}));
    EXPECT_LT(spokenAt("あなたのレベルは2だよ"), spoken_.size());
    EXPECT_LT(spokenAt("挑戦を中止します"), spoken_.size());
    EXPECT_FALSE(spokenStartingWith("出題数"));
    EXPECT_EQ(readFile("ravika.lvl"), "2");
}

TEST_F(ProgramChallengeTest, KanaLevelIsAnsweredWithTheKanaLockOn) {
    copyShipped("RAVIKk01.MON");
    std::vector<Press> presses = {{pc98::KEY_3}};
    for (const auto& question : questionsOf("RAVIKk01.MON")) {
        presses.push_back(answerFor(question, true));
    }
    presses.push_back({pc98::KEY_ESC});
    presses.push_back({pc98::KEY_5});
    presses.push_back({pc98::KEY_X});
    EXPECT_TRUE(runProgram(presses));
    EXPECT_TRUE(spokenStartingWith("中段 ﾁﾄｼﾊ"));
    EXPECT_TRUE(spokenStartingWith("出題数     12 誤答数      0 正解率    100"));
    EXPECT_LT(spokenAt("ｺﾞｳｶｸ"), spoken_.size());
    EXPECT_EQ(readFile("ravikk.lvl"), "2");
}

TEST_F(ProgramChallengeTest, AfterTheLastLevelTheNextChallengeEndsWithTheClosingPanel) {
    int last = 0;
    while (std::filesystem::exists(dataDir_ / ("RAVIKo0" + std::to_string(last + 1) + ".MON"))) {
        copyShipped("RAVIKo0" + std::to_string(++last) + ".MON");
    }
    ASSERT_GE(last, 5);
    const std::string next = std::to_string(last + 1);
    writeFile("raviko.lvl", next);
    EXPECT_TRUE(runProgram({{pc98::KEY_4}, {pc98::KEY_A}, {pc98::KEY_ESC}}));
    const std::size_t levelMessage = spokenAt("あなたのレベルは" + next + "だよ");
    ASSERT_LT(levelMessage, spoken_.size());
    // The closing text, then how to end, once and again after the A.
    ASSERT_EQ(levelMessage + 4, spoken_.size());
    EXPECT_TRUE(spoken_[levelMessage + 1].starts_with("私があなたに教えることはもう何もありません。"));
    EXPECT_EQ(spoken_[levelMessage + 2], "ｴｽｹｰﾌﾟｷｰﾃﾞ ｵﾜﾙﾖ");
    EXPECT_EQ(spoken_.back(), "ｴｽｹｰﾌﾟｷｰﾃﾞ ｵﾜﾙﾖ");
    EXPECT_EQ(readFile("raviko.lvl"), next);
}

}  // namespace
