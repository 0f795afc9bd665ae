// Learners as the whole program meets them, through ravik-headless with the shipped data: a new
// kind starts at level 1, learners' folders and the choice at start-up, the history a challenge
// leaves, the spoken summary, and a level that cannot be saved.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "learners/drill_choice.h"
#include "learners/history.h"
#include "tests/support/command_output.h"
#include "tests/support/result_assertions.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::vector<std::string> spoken;
    std::string errors;

    /// The spoken texts from the first one equal to `from` on (all of them for an empty one).
    std::vector<std::string> spokenAfter(const std::string& from) const {
        auto it = std::find(spoken.begin(), spoken.end(), from);
        return it == spoken.end() ? std::vector<std::string>{}
                                  : std::vector<std::string>(it + 1, spoken.end());
    }
    bool said(const std::string& text) const { return std::count(spoken.begin(), spoken.end(), text) > 0; }
};

/// The keys that pass alphabet level 1 without a mistake (its twelve questions), then ESC.
const std::string PASS_ALPHABET_1 = "key 2\n" + [] {
    std::string keys;
    for (const char* key : {"S", "A", "K", "D", "F", "S", "D", "A", "L", "F", ";", "J"}) {
        keys += std::string("key ") + key + "\n";
    }
    return keys;
}() + "key ESC\n";

const std::string GOODBYE = "key 5\nkey SPACE\n";

class LearnersProgram : public ::testing::Test {
  protected:
    LearnersProgram() {
        const char* data = std::getenv("RAVIK_DATA_DIR");
        if (data == nullptr) {
            ADD_FAILURE() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
            return;
        }
        for (const auto& entry : fs::directory_iterator(data)) {
            const std::string name = entry.path().filename().string();
            if (name == "ravik.dat" || name.ends_with(".MON")) {
                directory.copyShipped(name);
            }
        }
    }

    ProgramRun run(const std::string& script, const std::string& options = "") {
        directory.write("script.txt", script);
        const std::string command = "cd '" + directory.path().string() + "' && '" RAVIK_HEADLESS_PATH "' " +
                                    options + " script.txt 2>errors.txt";
        ProgramRun result;
        const test_support::CommandOutput run = test_support::runCommand(command);
        result.status = run.status;
        result.spoken = run.spoken();
        result.errors = directory.read("errors.txt").value_or("");
        return result;
    }

    test_support::ScratchDirectory directory{"ravik-learners"};
};

TEST_F(LearnersProgram, AfterPassingAlphabetLevelOneEveryOtherKindStillStartsAtLevelOne) {
    const struct {
        const char* menuKey;
        const char* title;
    } kinds[] = {{"3", "中段 ﾁﾄｼﾊ ﾏﾉﾘﾚ   ｶﾅﾛｯｸをｵﾝにしてね"}, {"4", "よく使うキー"}};
    for (const auto& kind : kinds) {
        fs::remove("ravika.lvl");
        const ProgramRun result = run(PASS_ALPHABET_1 + "key " + kind.menuKey + "\nclock +7\n");
        EXPECT_EQ(result.status, 3) << result.errors;
        // After the verdict (and how to go back), the next challenge's first words.
        const auto after = result.spokenAfter("ｺﾞｳｶｸ");
        const auto start = std::find(after.begin(), after.end(), "さあ、挑戦するよ");
        ASSERT_GE(after.end() - start, 3) << kind.menuKey;
        EXPECT_EQ(std::vector<std::string>(start, start + 3),
                  (std::vector<std::string>{"さあ、挑戦するよ", "あなたのレベルは1だよ", kind.title}))
            << kind.menuKey;
        EXPECT_EQ(directory.read("ravika.lvl"), "2");
        // The challenge cut short when the machine was switched off is recorded as stopped.
        const auto history = learners::readHistory("history.jsonl").records;
        ASSERT_FALSE(history.empty());
        EXPECT_EQ(history.back().outcome, learners::Outcome::ABORT);
        EXPECT_EQ(history.back().level, 1);
        EXPECT_NE(history.back().kind, KIND_ALPHABET);
        // With the seconds its questions took, not 0.
        EXPECT_EQ(history.back().seconds, 7);
        fs::remove("history.jsonl");
    }
}

TEST_F(LearnersProgram, FirstLearnerKeepsTheLevelsOthersStartAtOneAndADigitChoosesAtStartUp) {
    directory.write("ravika.lvl", "3");
    // A temporary left by a level writer that was killed: gone after the next start.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::string stale = "ravikk.lvl." + std::to_string(gone) + ".0.tmp";
    directory.write(stale, "9");

    ProgramRun taro = run("key 2\n", "--learner taro");
    EXPECT_TRUE(taro.said("タロさん、こんにちは")) << "a name in Latin letters is read as romaji";
    EXPECT_TRUE(taro.said("あなたのレベルは3だよ"));
    EXPECT_EQ(directory.read("learners/taro/ravika.lvl"), "3");
    EXPECT_FALSE(fs::exists("ravika.lvl"));
    EXPECT_FALSE(fs::exists(stale));

    ProgramRun hanako = run(PASS_ALPHABET_1 + GOODBYE, "--learner hanako");
    EXPECT_EQ(hanako.status, 0) << hanako.errors;
    EXPECT_TRUE(hanako.said("あなたのレベルは1だよ"));
    EXPECT_EQ(directory.read("learners/hanako/ravika.lvl"), "2");
    EXPECT_EQ(learners::readHistory("learners/hanako/history.jsonl").records.size(), 1u);

    // No name given: the names are spoken with their digits; a key that is no choice says them
    // again, 2 picks taro.
    const std::string choice = "だれが練習するのかな。数字で選んでね、1 ハナコ、2 タロ";
    ProgramRun chosen = run("key A\nkey 9\nkey 2\nkey 2\n");
    EXPECT_EQ(std::count(chosen.spoken.begin(), chosen.spoken.end(), choice), 3);
    const auto last = std::find(chosen.spoken.rbegin(), chosen.spoken.rend(), choice);
    ASSERT_NE(last, chosen.spoken.rend());
    ASSERT_NE(last, chosen.spoken.rbegin());
    EXPECT_EQ(*(last - 1), "タロさん、こんにちは");
    EXPECT_TRUE(chosen.said("あなたのレベルは3だよ"));
}

TEST_F(LearnersProgram, ATeachersReadingOfANameIsWhatIsSaid) {
    ASSERT_EQ(run("key 2\n", "--learner kenichi").status, 3);
    // Romaji alone cannot tell ken'ichi from ke'nichi: the teacher writes the reading down.
    directory.write("learners/kenichi/reading.txt", "\xEF\xBB\xBFけんいち\r\n");
    EXPECT_TRUE(run("key 2\n", "--learner kenichi").said("ケンイチさん、こんにちは"));
    // A reading that is not one short line of text is not used.
    directory.write("learners/kenichi/reading.txt", "けん\x01いち\n");
    EXPECT_TRUE(run("key 2\n", "--learner kenichi").said("ケニチさん、こんにちは"));
    directory.write("learners/kenichi/reading.txt", std::string(200, 'a'));
    EXPECT_TRUE(run("key 2\n", "--learner kenichi").said("ケニチさん、こんにちは"));
}

TEST_F(LearnersProgram, NameThatIsNotASafeFolderNameIsRefusedBeforeAnythingStarts) {
    for (const char* name : {"../escape", "a/b", "..", ".hidden", "tab\there", "abcdefghijklmnopqrstu"}) {
        const ProgramRun result = run("key 5\n", std::string("--learner '") + name + "'");
        EXPECT_EQ(result.status, 2) << name;
        EXPECT_NE(result.errors.find("--learner"), std::string::npos) << name;
        EXPECT_TRUE(result.spoken.empty()) << name;
    }
    EXPECT_FALSE(fs::exists("learners"));
    EXPECT_FALSE(fs::exists("../escape"));
}

TEST_F(LearnersProgram, EachChallengeLeavesOneRecordWithEveryKeyPressed) {
    // One wrong key (D for the first question, s), then the rest right; then a challenge left
    // with Shift+ESC.
    std::string script = PASS_ALPHABET_1;
    script.insert(script.find("key S\n"), "key D\nclock +3\n");
    // Asking to hear the last question again is no key pressed for it.
    script.insert(script.find("key J\n"), "key SPACE CTRL GRPH\n");
    script += "key 2\nkey ESC SHIFT\n" + GOODBYE;
    const ProgramRun result = run(script, "--learner taro");
    EXPECT_EQ(result.status, 0) << result.errors;
    const auto history = learners::readHistory("learners/taro/history.jsonl");
    ASSERT_EQ(history.records.size(), 2u);
    const auto& passed = history.records[0];
    EXPECT_EQ(passed.kind, KIND_ALPHABET);
    EXPECT_EQ(passed.level, 1);
    EXPECT_EQ(passed.questionFile, "RAVIKa01.MON");
    EXPECT_EQ(passed.outcome, learners::Outcome::PASS);
    EXPECT_EQ(passed.questions, 12);
    EXPECT_EQ(passed.asked, 13);
    EXPECT_EQ(passed.wrong, 1);
    EXPECT_EQ(passed.rate, 92);
    EXPECT_EQ(passed.seconds, 3);
    EXPECT_EQ(passed.timeLimit, 150);
    EXPECT_EQ(passed.errorLimit, 6);
    ASSERT_EQ(passed.items.size(), 12u);
    EXPECT_EQ(passed.items[0].expected, "s");
    EXPECT_EQ(passed.items[0].keys, (std::vector<learners::KeyPressRecord>{{"d", 0x1F}, {"s", 0x1E}}));
    EXPECT_EQ(passed.items[0].seconds, 3);
    EXPECT_EQ(passed.items[11].keys, (std::vector<learners::KeyPressRecord>{{"j", 0x23}}));

    const auto& left = history.records[1];
    EXPECT_EQ(left.outcome, learners::Outcome::ABORT);
    EXPECT_EQ(left.level, 2);
    EXPECT_EQ(left.questionFile, "RAVIKa02.MON");
    ASSERT_EQ(left.items.size(), 1u);
    EXPECT_TRUE(left.items[0].keys.empty());
}

TEST_F(LearnersProgram, SummaryKeySpeaksTheLevelsAndTheLastResult) {
    const std::string prefix = "タロさんのレベルは、アルファベット";
    ProgramRun fresh = run("key 6\n", "--learner taro");
    EXPECT_TRUE(fresh.said(prefix + "1、カナ1、その他1、ことば1だよ。まだ挑戦の記録はないよ。"));

    ProgramRun later = run(PASS_ALPHABET_1 + "key 6\n", "--learner taro");
    EXPECT_TRUE(later.said(prefix + "2、カナ1、その他1、ことば1だよ。この前はアルファベットのレベル1で合格。"
                                    "正解率100パーセント、0秒だったよ。"));
    ProgramRun nextDay = run("key 2\nkey ESC SHIFT\nkey 6\n", "--learner taro");
    EXPECT_TRUE(nextDay.said(
        prefix + "2、カナ1、その他1、ことば1だよ。この前はアルファベットのレベル2を途中でやめたよ。"));
    // Hiragana in a name are spoken as katakana, so the name is read as a name (はなこ alone
    // would be read ワナコ); shown as written.
    ProgramRun hanako = run("key 6\n", "--learner はなこ");
    EXPECT_TRUE(hanako.said("ハナコさん、こんにちは"));
    EXPECT_TRUE(hanako.said(
        "ハナコさんのレベルは、アルファベット1、カナ1、その他1、ことば1だよ。まだ挑戦の記録はないよ。"));
    EXPECT_TRUE(fs::is_directory("learners/はなこ"));
    // Without learners it speaks of あなた.
    fs::remove_all("learners");
    ProgramRun plain = run("key 6\n");
    EXPECT_TRUE(plain.said(
        "あなたのレベルは、アルファベット1、カナ1、その他1、ことば1だよ。まだ挑戦の記録はないよ。"));
}

TEST_F(LearnersProgram, LevelThatCannotBeSavedIsSaidOnceAndTheRunGoesOn) {
    // Folders where the level file and the history should be: nothing can replace them.
    fs::create_directory("ravika.lvl");
    fs::create_directory("history.jsonl");
    const ProgramRun result =
        run(PASS_ALPHABET_1 + PASS_ALPHABET_1.substr(0, 6) + "key ESC SHIFT\n" + GOODBYE);
    EXPECT_EQ(result.status, 0) << result.errors;
    const std::string notSaved = "記録を保存できなかったよ。先生に知らせてね";
    EXPECT_EQ(std::count(result.spoken.begin(), result.spoken.end(), notSaved), 1);
    // The result is saved as soon as it is decided, so the failure is told before the verdict;
    // the level in memory goes on: the next challenge is level 2.
    const auto after = result.spokenAfter("ｺﾞｳｶｸ");
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(std::count(after.begin(), after.end(), notSaved), 0);
    EXPECT_TRUE(result.said("あなたのレベルは2だよ"));
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_NE(result.errors.find("history.jsonl"), std::string::npos) << result.errors;
}

TEST_F(LearnersProgram, LearnersFolderThatCannotBeMadeIsSaidOnceAndTheLearnerPlaysFromLevelOne) {
    // A file where the learners' folder should be: no folder can be made there, as in a
    // read-only data folder.
    directory.write("learners", "");
    directory.write("ravika.lvl", "4");
    const ProgramRun result = run(PASS_ALPHABET_1 + GOODBYE, "--learner taro");
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(
        std::count(result.spoken.begin(), result.spoken.end(), "記録を保存できなかったよ。先生に知らせてね"),
        1);
    EXPECT_TRUE(result.said("あなたのレベルは1だよ"));
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    // The line says which folder and the file system's reason.
    EXPECT_TRUE(result.errors.starts_with("ravik: cannot make the learner's folder ./learners/taro: "))
        << result.errors;
    EXPECT_GT(result.errors.size(),
              std::string_view("ravik: cannot make the learner's folder ./learners/taro: \n").size())
        << result.errors;
    EXPECT_EQ(directory.read("ravika.lvl"), "4");
}

TEST_F(LearnersProgram, TenLearnersAreChosenByOneToNineAndZero) {
    for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "b10", "c11"}) {
        fs::create_directories(fs::path("learners") / name);
    }
    const ProgramRun result = run("key 0\n");
    ASSERT_FALSE(result.spoken.empty());
    const std::string& choice = result.spoken[1];
    EXPECT_NE(choice.find("、9 a9、0 b10"), std::string::npos) << choice;
    EXPECT_EQ(choice.find("c11"), std::string::npos) << "only ten can be picked by a digit";
    EXPECT_TRUE(result.said("b10さん、こんにちは"));
}

}  // namespace

namespace {

/// A challenge of alphabet level 1 as the history keeps it: f and j missed at first and slow,
/// the other keys right at once.
learners::ChallengeRecord alphabetLevelOneWithWeakFAndJ(std::int64_t time) {
    learners::ChallengeRecord record;
    record.time = time;
    record.kind = KIND_ALPHABET;
    record.level = 1;
    record.questionFile = "RAVIKa01.MON";
    record.timeLimit = 150;
    record.errorLimit = 6;
    record.outcome = learners::Outcome::FAIL;
    for (const char* key : {"s", "a", "k", "d", "f", "s", "d", "a", "l", "f", ";", "j"}) {
        const bool weak = std::string(key) == "f" || std::string(key) == "j";
        learners::QuestionRecord question{key, {}, weak ? 5 : 1};
        if (weak) {
            question.keys.push_back({"g", 0x21});
        }
        question.keys.push_back({key, 0});
        record.items.push_back(question);
    }
    record.questions = 12;
    return record;
}

}  // namespace

TEST_F(LearnersProgram, DrillAsksForTheWeakKeysOfLevelsMetAndChangesNoLevel) {
    fs::create_directories("learners/taro");
    directory.write("learners/taro/ravika.lvl", "2");
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(test_support::succeeded(learners::appendRecord(
            "learners/taro/history.jsonl", alphabetLevelOneWithWeakFAndJ(1'000'000'000 - 3600 + n * 600))));
    }
    const std::string history = directory.read("learners/taro/history.jsonl").value();
    // The questions are learnt from the program itself: each run answers those heard so far and
    // hears the next. The history is put back before each run, so every run draws the same drill.
    std::string answers;
    std::vector<std::string> asked;
    for (std::size_t n = 0; n < learners::DRILL_QUESTIONS; ++n) {
        directory.write("learners/taro/history.jsonl", history);
        const ProgramRun partial = run("key 8\n" + answers, "--learner taro");
        ASSERT_FALSE(partial.spoken.empty()) << partial.errors;
        asked.push_back(partial.spoken.back());
        answers += "type " + asked.back() + "\n";
    }
    directory.write("learners/taro/history.jsonl", history);
    const ProgramRun whole = run("key 8\n" + answers + "key ESC\n" + GOODBYE, "--learner taro");
    EXPECT_EQ(whole.status, 0) << whole.errors;

    // Only keys of level 1, the level met (level 2 was reached but never played); mostly f and j.
    const std::vector<std::string> levelOne = {"s", "a", "k", "d", "f", "l", ";", "j"};
    int weak = 0;
    for (const std::string& key : asked) {
        EXPECT_NE(std::find(levelOne.begin(), levelOne.end(), key), levelOne.end()) << key;
        weak += key == "f" || key == "j" ? 1 : 0;
    }
    EXPECT_GE(weak, 12);
    EXPECT_TRUE(whole.said("苦手なキーを練習するよ"));
    // Answered right at once and fast this time, f and j are heard to have got better.
    EXPECT_TRUE(std::any_of(whole.spoken.begin(), whole.spoken.end(), [](const std::string& text) {
        return text.find("が上手になったよ。") != std::string::npos ||
               text.find("が正確になったよ。") != std::string::npos;
    })) << "no summary of what got better";

    EXPECT_EQ(directory.read("learners/taro/ravika.lvl"), "2");
    EXPECT_FALSE(fs::exists("learners/taro/ravikk.lvl"));
    EXPECT_FALSE(fs::exists("learners/taro/raviko.lvl"));
    const auto records = learners::readHistory("learners/taro/history.jsonl").records;
    ASSERT_EQ(records.size(), 4u);
    const auto& drill = records.back();
    EXPECT_EQ(drill.kind, KIND_DRILL);
    EXPECT_EQ(drill.questions, 20);
    EXPECT_EQ(drill.wrong, 0);
    EXPECT_EQ(drill.outcome, learners::Outcome::PASS);
    ASSERT_EQ(drill.items.size(), 20u);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(drill.items[i].expected, asked[i]);
    }
}

TEST_F(LearnersProgram, DrillWithoutHistoryOffersTheFirstChallenge) {
    const ProgramRun back = run("key 8\nkey SPACE\n" + GOODBYE, "--learner hanako");
    EXPECT_EQ(back.status, 0) << back.errors;
    EXPECT_TRUE(
        back.said("まだ練習の記録がないよ。リターンキーでアルファベット挑戦を始めるよ。ほかのキーでメニューに"
                  "戻るよ。"));
    EXPECT_FALSE(back.said("さあ、挑戦するよ"));

    const ProgramRun taken =
        run("key 8\nkey RETURN\n" + PASS_ALPHABET_1.substr(std::string("key 2\n").size()) + GOODBYE,
            "--learner hanako");
    EXPECT_EQ(taken.status, 0) << taken.errors;
    EXPECT_TRUE(taken.said("さあ、挑戦するよ"));
    EXPECT_EQ(directory.read("learners/hanako/ravika.lvl"), "2");
}
