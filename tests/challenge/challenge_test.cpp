/*
 * Drives whole challenges with scripted answers and a virtual clock, then checks the recorded
 * events, the counters and the files left in a temporary directory. A test writes a question file
 * and often a level file, queues the answers and calls runChallenge, in that order. Tests that run
 * several rounds clear the events before each, because one AppFakes serves them all. A script that
 * is too short throws, so a challenge that asks too much is noticed. The last tests cover
 * challenges made of words, whose keys are counted by a scripted word asker, and the kana rate.
 */
#include "app/challenge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/challenge_observer.h"
#include "app/level_store.h"
#include "app_fakes.h"
#include "platform/event_pump.h"
#include "platform/sjis.h"
#include "temporary_directory.h"

namespace {

// Text that cannot be converted makes value() throw, so a bad literal stops the test instead of
// reaching the challenge as an empty string.
std::string sjis(std::string_view utf8) {
    return platform::utf8ToSjis(utf8).value();
}

/// A question file in Shift JIS with LF line ends, the last question ended too.
std::string questionFile(std::string_view title, std::string_view timeLine, std::string_view errorLine,
                         const std::vector<std::string>& questions) {
    // The three head lines come in a fixed order: title, time limit in seconds, allowed wrong
    // answers. The limits are passed through as given, so a test can also write lines that are no
    // plain numbers.
    std::string text = sjis(title) + "\n" + std::string(timeLine) + "\n" + std::string(errorLine) + "\n";
    for (const auto& question : questions) {
        text += sjis(question) + "\n";
    }
    return text;
}

// Each test gets its own fixture, with new fakes and a new level store, and works on files by
// their bare names in the temporary directory.
class ChallengeTest : public InTemporaryDirectory {
  protected:
    // The colon matters: "announce in practice mode" is a separate event and must not be counted
    // as a question asked.
    std::vector<std::string> asked() const { return fakes.matching("announce:"); }
    // Gives the last statistics shown, still with the "statistics:" prefix, or an empty string
    // when none were shown. Tests that compare the text itself cut the prefix off.
    std::string statistics() const {
        const auto shown = fakes.matching("statistics:");
        return shown.empty() ? std::string() : shown.back();
    }

    AppFakes fakes;
    LevelStore levels;
    // Holds on to the fakes and the level store declared above it. Members are built in the order
    // of declaration, so it has to stay below them.
    Challenge challenge{fakes.view, fakes.announcer, levels, fakes.clock, fakes.diagnostics};
};

TEST_F(ChallengeTest, RunsTheStepsInOrderAndPassesWithinTheLimits) {
    writeFile("RAVIKa01.MON", questionFile("中段", "30", "2", {"a", "s"}));
    fakes.answers = {right(2), right(3)};
    challenge.runChallenge(KIND_ALPHABET);

    // The whole list is compared, so one extra, missing or moved call on the view fails the test.
    // No "message spoken" event is in it: these messages are spoken with the same text that is
    // drawn. The question is hidden before each new one and once more after the last.
    const std::vector<std::string> expected = {
        "title",
        "message:さあ、挑戦するよ",
        "message:あなたのレベルは1だよ",
        "header:中段",
        "message:さあ頑張ろう",
        "tellRepeatChord",
        "waitUntilHeard",
        "hideQuestion",
        "question:a",
        "announce:a",
        "effect:19",
        "hideQuestion",
        "question:s",
        "announce:s",
        "effect:19",
        "hideQuestion",
        "message:記録はどうかな",
        "hideKeyPanels",
        "hideHeader",
        "cleardevice",
        "statistics:出題数      2 誤答数      0 正解率    100 経過時間   5秒誤答制限    2 制限時間  30秒",
        "waitUntilHeard",
        "verdict:pass",
        "waitForEscape",
        "hideVerdict",
        "hideStatistics",
    };
    EXPECT_EQ(fakes.events, expected);
    // No level file was written, so the challenge began at level 1; the pass raises the level both
    // in memory and in the file. The 5 seconds are the script's 2 + 3.
    EXPECT_EQ(levels.currentLevel, 2);
    EXPECT_EQ(readFile("ravika.lvl"), "2");
    EXPECT_EQ(challenge.elapsedSeconds, 5);
}

/// Sees when the result is handed on, and with what.
class ResultObserver final : public ChallengeObserver {
  public:
    // Writes into the same event list as the view, which lets a test see the hand-over between the
    // texts shown.
    explicit ResultObserver(AppFakes& fakes) : fakes_(fakes) {}
    void challengeStarted(ChallengeKind, std::int16_t, std::string_view, std::int16_t,
                          std::int16_t) override {}
    void questionShown(std::string_view) override {}
    void keyAnswered() override {}
    void challengeAborted(const ChallengeTotals&) override { fakes_.events.push_back("observer:aborted"); }
    void challengeFinished(const ChallengeTotals& totals, bool passed) override {
        // The seconds are part of the event, so a result handed on before the time was taken would
        // show up as a wrong number.
        fakes_.events.push_back("observer:" + std::string(passed ? "pass " : "fail ") +
                                std::to_string(totals.elapsedSeconds) + "s");
    }

  private:
    AppFakes& fakes_;
};

TEST_F(ChallengeTest, TheResultIsSavedBeforeAnythingOfItIsSaidAndAWindowClosedThenKeepsIt) {
    // Closed at each text of the results in turn (and not at all): the level is written and the
    // result handed on before the first of them, with the real seconds.
    for (const std::string closeAt : {"message:記録はどうかな", "statistics:", ""}) {
        SCOPED_TRACE(closeAt);
        fakes.events.clear();
        // Every round starts again from level 1 with the same single question, since the round
        // before left level 2 in the file.
        writeFile("RAVIKk01.MON", questionFile("t", "60", "0", {"ﾁ"}));
        writeFile("ravikk.lvl", "1");
        fakes.answers = {right(4)};
        ResultObserver observer(fakes);
        Challenge observing{fakes.view, fakes.announcer, levels, fakes.clock, fakes.diagnostics, &observer};
        std::optional<std::string> levelWhenSaid;
        // Runs inside the view's record, in the middle of runChallenge. It reads the level file at
        // the first text of the results, which shows whether the save came earlier, and then may
        // throw in place of a closed window.
        fakes.onShown = [&](const std::string& event) {
            if (event == "message:記録はどうかな") {
                levelWhenSaid = readFile("ravikk.lvl");
            }
            // Every string starts with the empty string, so without the first condition the round
            // that closes nothing would stop at the first text.
            if (!closeAt.empty() && event.starts_with(closeAt)) {
                throw platform::PowerOff{};
            }
        };
        if (closeAt.empty()) {
            observing.runChallenge(KIND_KANA);
        } else {
            EXPECT_THROW(observing.runChallenge(KIND_KANA), platform::PowerOff);
        }
        // The level read at the first text of the results is already 2. Had the save come later,
        // it would still be 1 here, and the rounds that end in PowerOff would lose the pass.
        EXPECT_EQ(levelWhenSaid, "2");
        EXPECT_EQ(readFile("ravikk.lvl"), "2");
        const auto observed = fakes.matching("observer:");
        EXPECT_EQ(observed, std::vector<std::string>{"observer:pass 4s"});
    }
}

TEST_F(ChallengeTest, PassRequiresBothLimitsAndHoldsAtExactlyThem) {
    struct Case {
        std::int64_t secondsPerAnswer;  // four answers: wrong, wrong, right, right
        const char* errorLimit;
        bool passed;
    };
    // The time limit is 20 s; two wrong answers are made.
    for (const Case& c :
         {Case{5, "2", true}, Case{6, "2", false}, Case{5, "1", false}, Case{1, "-1", false}}) {
        fakes.events.clear();
        writeFile("RAVIKo01.MON", questionFile("t", "20", c.errorLimit, {"ﾘﾀｰﾝ", "ﾀﾌﾞ"}));
        writeFile("raviko.lvl", "1");
        fakes.answers = {wrong(c.secondsPerAnswer), wrong(c.secondsPerAnswer), right(c.secondsPerAnswer),
                         right(c.secondsPerAnswer)};
        challenge.runChallenge(KIND_OTHER);
        const std::string where = std::to_string(c.secondsPerAnswer) + "s, limit " + c.errorLimit;
        EXPECT_EQ(fakes.matching("verdict:"),
                  std::vector<std::string>{c.passed ? "verdict:pass" : "verdict:fail"})
            << where;
        // A failed challenge writes the unchanged level.
        EXPECT_EQ(readFile("raviko.lvl"), c.passed ? "2" : "1") << where;
    }
}

TEST_F(ChallengeTest, WrongAnswerRepeatsTheQuestionWithEffectEight) {
    writeFile("RAVIKa01.MON", questionFile("t", "60", "5", {"a", "s"}));
    // Both wrong answers fall on "a", which stays the question until the third answer is right;
    // the fourth answers "s". That makes 4 attempts for 2 questions.
    fakes.answers = {wrong(), wrong(), right(), right()};
    challenge.runChallenge(KIND_ALPHABET);
    EXPECT_EQ(asked(), (std::vector<std::string>{"announce:a", "announce:a", "announce:a", "announce:s"}));
    EXPECT_EQ(fakes.matching("effect:"),
              (std::vector<std::string>{"effect:8", "effect:8", "effect:19", "effect:19"}));
    // The question is shown once, however often it is answered.
    EXPECT_EQ(fakes.matching("question:"), (std::vector<std::string>{"question:a", "question:s"}));
    // Attempts are counted, not questions: 2 wrong + 2 right = 4.
    EXPECT_EQ(challenge.askedCount, 4);
    EXPECT_EQ(challenge.wrongCount, 2);
    EXPECT_EQ(challenge.rightCount, 2);
}

/// Records each verdict among the view's events.
class RecordingAnswerListener final : public platform::AnswerListener {
  public:
    explicit RecordingAnswerListener(AppFakes& fakes) : fakes_(fakes) {}
    // Uses the same "verdict:" prefix as the view's final verdict, but with right and wrong in
    // place of pass and fail. A filter on that prefix finds both kinds.
    void answerJudged(platform::AnswerVerdict verdict) override {
        fakes_.events.emplace_back(verdict == platform::AnswerVerdict::RIGHT ? "verdict:right"
                                                                             : "verdict:wrong");
    }
    void questionAsked(std::string_view question) override {
        fakes_.events.emplace_back("asked:" + std::string(question));
    }
    void resultsFollow() override { fakes_.events.emplace_back("results-follow"); }
    void verdictFollows() override { fakes_.events.emplace_back("verdict-follows"); }

  private:
    AppFakes& fakes_;
};

TEST_F(ChallengeTest, EachAnswerIsJudgedToTheListenerWithItsEffectAndNothingElseIs) {
    writeFile("RAVIKa01.MON", questionFile("t", "60", "5", {"a", "s"}));
    RecordingAnswerListener listener(fakes);
    // The null stands for the observer, which comes before the listener among the arguments.
    Challenge listened{fakes.view,        fakes.announcer, levels,   fakes.clock,
                       fakes.diagnostics, nullptr,         &listener};
    // Wrong, repeat and right all belong to "a"; "s" is broken off. Ending by Shift+ESC also keeps
    // the view's own "verdict:pass" out of the filtered list below.
    fakes.answers = {wrong(), repeatRequest(), right(), abortKey()};
    listened.runChallenge(KIND_ALPHABET);
    std::vector<std::string> told;
    for (const std::string& event : fakes.events) {
        if (event.starts_with("verdict:") || event.starts_with("effect:")) {
            told.push_back(event);
        }
    }
    // The asking again and Shift+ESC are no answers.
    EXPECT_EQ(told, (std::vector<std::string>{"verdict:wrong", "effect:8", "verdict:right", "effect:19"}));
}

TEST_F(ChallengeTest, TheListenerHearsEachQuestionAndWhereTheResultsAndTheVerdictBegin) {
    writeFile("RAVIKa01.MON", questionFile("t", "60", "5", {"a", "s"}));
    RecordingAnswerListener listener(fakes);
    Challenge listened{fakes.view,        fakes.announcer, levels,   fakes.clock,
                       fakes.diagnostics, nullptr,         &listener};
    fakes.answers = {right(), wrong(), right()};
    listened.runChallenge(KIND_ALPHABET);
    std::vector<std::string> told;
    for (const std::string& event : fakes.events) {
        // "verdict" stands here without its colon so that "verdict-follows" is caught along with
        // the answers' verdicts and the final one. The statistics are cut to one word because only
        // their place matters.
        if (event.starts_with("asked:") || event.starts_with("verdict") || event.starts_with("results") ||
            event.starts_with("statistics:")) {
            told.push_back(event.starts_with("statistics:") ? "statistics" : event);
        }
    }
    // Each question is announced to the listener once, although "s" takes two answers. The two
    // signals come directly before what they announce: results-follow before the statistics,
    // verdict-follows before the pass.
    EXPECT_EQ(told, (std::vector<std::string>{"asked:a", "verdict:right", "asked:s", "verdict:wrong",
                                              "verdict:right", "results-follow", "statistics",
                                              "verdict-follows", "verdict:pass"}));
}

TEST_F(ChallengeTest, TwoWrongAndThreeRightShowFiveAttemptsAndSixtyPercent) {
    writeFile("RAVIKa01.MON", questionFile("t", "30", "3", {"a", "s", "d"}));
    // The seconds add up to 2 + 2 + 3 + 3 + 2 = 12, and 3 right of 5 attempts are 60 percent.
    fakes.answers = {wrong(2), right(2), wrong(3), right(3), right(2)};
    challenge.runChallenge(KIND_ALPHABET);
    const std::string expected = sjis(
        "出題数      5 誤答数      2 正解率     60 経過時間  12秒"
        "誤答制限    3 制限時間  30秒");
    const std::string shown = statistics();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(sjis(shown.substr(std::string("statistics:").size())), expected);
    // Six items of 14 columns, one byte a column.
    EXPECT_EQ(expected.size(), 84u);
    // The same text must come from the formatting function alone and from the whole run, so a
    // wrong counter and a wrong layout can be told apart.
    EXPECT_EQ(formatStatistics(5, 2, 3, 12, 3, 30), expected);
}

TEST_F(ChallengeTest, StatisticsUseSixteenBitArithmeticAndWidenPastTheirFields) {
    struct Case {
        std::int16_t asked, wrong, right, elapsed, errorLimit, timeLimit;
        const char* text;
    };
    // With nothing asked the percentage is 0, not a division by zero. 2 right of 3 give 200 / 3,
    // cut to 66 and not rounded to 67. Fields grow instead of cutting digits: 1000 seconds make
    // their item 15 columns wide instead of 14.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0,
         "出題数      0 誤答数      0 正解率      0 経過時間   0秒誤答制限    0 制限時間   0秒"},
        {3, 1, 2, 7, -1, 5,
         "出題数      3 誤答数      1 正解率     66 経過時間   7秒誤答制限   -1 制限時間   5秒"},
        // 400 × 100 does not fit in 16 bits: it is −25536, and −25536 / 400 is −63.
        {400, 0, 400, 1000, 100, 1200,
         "出題数    400 誤答数      0 正解率    -63 経過時間 1000秒誤答制限   100 制限時間 1200秒"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::sjisToUtf8(
                      formatStatistics(c.asked, c.wrong, c.right, c.elapsed, c.errorLimit, c.timeLimit)),
                  c.text);
    }
}

TEST_F(ChallengeTest, ShiftEscAtAnyQuestionStopsWithoutStatisticsOrLevel) {
    // Stops at the first, second and third question in turn. With stopAt 2 the script is right,
    // right, wrong, Shift+ESC, so the stop comes at a question that already has a wrong answer.
    for (std::size_t stopAt = 0; stopAt < 3; ++stopAt) {
        fakes.events.clear();
        // "01" reads as level 1; any write would turn it into "1" or "2".
        writeFile("ravika.lvl", "01");
        writeFile("RAVIKa01.MON", questionFile("t", "60", "5", {"a", "s", "d"}));
        fakes.answers.clear();
        for (std::size_t i = 0; i < stopAt; ++i) {
            fakes.answers.push_back(right());
        }
        fakes.answers.push_back(wrong());
        fakes.answers.push_back(abortKey());
        challenge.runChallenge(KIND_ALPHABET);
        // The notice of stopping is the very last event: nothing is shown, cleared or waited for
        // after it.
        EXPECT_EQ(fakes.events.back(), "message:挑戦を中止します") << stopAt;
        EXPECT_TRUE(fakes.matching("statistics:").empty());
        EXPECT_TRUE(fakes.matching("verdict:").empty());
        EXPECT_TRUE(fakes.matching("waitForEscape").empty());
        EXPECT_EQ(readFile("ravika.lvl"), "01");
        EXPECT_EQ(levels.currentLevel, 1);
    }
}

TEST_F(ChallengeTest, PassWritesTheNextLevelAndTheNextChallengeOpensItsFile) {
    writeFile("RAVIKk01.MON", questionFile("一", "60", "1", {"ﾁ"}));
    writeFile("RAVIKk02.MON", questionFile("二", "60", "1", {"ﾄ"}));
    // One answer for each of the two runs. The second run gets its level from the file that the
    // first one wrote.
    fakes.answers = {right(), right()};
    challenge.runChallenge(KIND_KANA);
    EXPECT_EQ(readFile("ravikk.lvl"), "2");
    // Drops the first run's events, so the header, the level message and the question checked
    // below can only come from the second.
    fakes.events.clear();
    challenge.runChallenge(KIND_KANA);
    EXPECT_EQ(fakes.matching("header:"), std::vector<std::string>{"header:二"});
    EXPECT_EQ(fakes.matching("message:あなたの"), std::vector<std::string>{"message:あなたのレベルは2だよ"});
    EXPECT_EQ(asked(), std::vector<std::string>{"announce:ﾄ"});
    EXPECT_EQ(readFile("ravikk.lvl"), "3");
}

TEST_F(ChallengeTest, MissingQuestionFileEndsTheCurriculumOnlyAfterThePassedLastLevel) {
    // A missing file means one of two things. It is the end of the curriculum when the file of the
    // level before exists and no later one does, as at level 3 with files 1 and 2. Otherwise it is
    // a fault of the installation: at level 5 with files 1 and 2, level 4 is missing as well.
    struct Case {
        const char* what;
        const char* level;              // the level file
        std::vector<int> filesPresent;  // question files of these levels exist
        bool graduated;                 // NoMoreQuestions thrown
        const char* message;            // the last message shown (drawn)
        const char* diagnostic;         // a piece of what is reported, or "" for nothing
    };
    const Case cases[] = {
        {"the level after the last one that exists", "3", {1, 2}, true, "message:あなたのレベルは3だよ", ""},
        {"no question file at all",
         "1",
         {},
         false,
         "message:RAVIKo01.MONがありません",
         "RAVIKo01.MON: no question file for level 1 of this challenge: the installation is incomplete"},
        {"a level beyond a gap",
         "5",
         {1, 2},
         false,
         "message:RAVIKo05.MONがありません",
         "no question file for level 5, and the level before it was never passed"},
        {"a missing level with a later one behind it",
         "3",
         {1, 2, 4},
         false,
         "message:RAVIKo03.MONがありません",
         "no question file for level 3, although level 4 has one"},
        {"level 0 has passed nothing", "0", {1}, false, "message:RAVIKo00.MONがありません", "level 0"},
        {"a negative level", "-2", {1}, false, "message:RAVIKo-2.MONがありません", "level -2"},
    };
    for (const Case& c : cases) {
        // Empties the directory, because question files of an earlier case would change which
        // levels exist in this one.
        for (const auto& name : directoryEntries()) {
            std::filesystem::remove(name);
        }
        fakes.events.clear();
        fakes.diagnostics.clear();
        writeFile("raviko.lvl", c.level);
        for (const int level : c.filesPresent) {
            writeFile(levels.questionFileName(static_cast<std::int16_t>(level), KIND_OTHER),
                      questionFile("t", "60", "3", {"ﾀﾌﾞ"}));
        }
        // Taken after the setup and before the run, so the comparison at the end shows any file
        // that the challenge creates or removes.
        const auto before = directoryEntries();
        bool graduated = false;
        try {
            challenge.runChallenge(KIND_OTHER);
        } catch (const NoMoreQuestions&) {
            graduated = true;
        }
        EXPECT_EQ(graduated, c.graduated) << c.what;
        if (c.graduated) {
            // At the end of the curriculum the message of the level is the last event, so no fault
            // is told to the learner.
            EXPECT_EQ(fakes.events.back(), c.message) << c.what;
        } else {
            // Said in the program's voice, and told to whoever looks after the installation.
            ASSERT_GE(fakes.events.size(), 2u);
            // The drawn text names the file while the spoken one differs, so the view records two
            // events and the drawn one is second to last.
            EXPECT_EQ(fakes.events[fakes.events.size() - 2], c.message) << c.what;
            EXPECT_EQ(fakes.events.back(), "message spoken:ﾓﾝﾀﾞｲﾉ ﾌｧｲﾙｶﾞ ﾐﾂｶﾗﾅｲﾖ ｾﾝｾｲﾆ ｷｲﾃﾈ") << c.what;
        }
        EXPECT_TRUE(asked().empty()) << c.what;
        const std::string reported = fakes.diagnostics.text();
        if (*c.diagnostic == '\0') {
            EXPECT_EQ(reported, "") << c.what;
        } else {
            EXPECT_NE(reported.find(c.diagnostic), std::string::npos) << c.what << ": " << reported;
            // One line feed means that the fault is reported in a single line, not once for each
            // check that finds it.
            EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << c.what;
        }
        // Nothing written: the level file is as it was.
        EXPECT_EQ(directoryEntries(), before) << c.what;
        EXPECT_EQ(readFile("raviko.lvl"), c.level) << c.what;
    }
}

TEST_F(ChallengeTest, AskingToHearTheQuestionAgainIsNoAttempt) {
    writeFile("RAVIKa01.MON", questionFile("t", "30", "0", {"a", "s"}));
    // The first three belong to "a", the last three to "s". The times add up to 2 + 2 + 2 + 1 + 1
    // + 1 = 9 seconds, with the repeats included, while only right, wrong and right count as the 3
    // attempts.
    fakes.answers = {repeatRequest(2), repeatRequest(2), right(2), wrong(1), repeatRequest(1), right(1)};
    challenge.runChallenge(KIND_ALPHABET);
    EXPECT_EQ(fakes.matching("repeatQuestion:"),
              (std::vector<std::string>{"repeatQuestion:a", "repeatQuestion:a", "repeatQuestion:s"}));
    // Shown once each; the repeats make no sound and count nothing, but the time goes on.
    EXPECT_EQ(fakes.matching("question:"), (std::vector<std::string>{"question:a", "question:s"}));
    EXPECT_EQ(fakes.matching("effect:"), (std::vector<std::string>{"effect:19", "effect:8", "effect:19"}));
    EXPECT_EQ(challenge.askedCount, 3);
    EXPECT_EQ(challenge.wrongCount, 1);
    EXPECT_EQ(challenge.rightCount, 2);
    EXPECT_EQ(challenge.elapsedSeconds, 9);
}

TEST_F(ChallengeTest, WithoutLevelFilesTheFirstChallengeStartsAtOneAndCreatesItsFile) {
    writeFile("RAVIKo01.MON", questionFile("t", "1", "0", {"ﾀﾌﾞ"}));
    fakes.answers = {right(5)};  // too slow: failed
    challenge.runChallenge(KIND_OTHER);
    EXPECT_EQ(fakes.matching("message:あなたの"), std::vector<std::string>{"message:あなたのレベルは1だよ"});
    EXPECT_EQ(directoryEntries(), (std::vector<std::string>{"RAVIKo01.MON", "raviko.lvl"}));
    // The failed challenge still writes its level, which is how the file comes to exist with a 1
    // in it.
    EXPECT_EQ(readFile("raviko.lvl"), "1");
}

TEST_F(ChallengeTest, LimitsWithoutNumbersCarryOverFromThePreviousChallenge) {
    writeFile("RAVIKa01.MON", questionFile("t", "40", "4", {"a"}));
    writeFile("ravika.lvl", "1");
    fakes.answers = {wrong()};
    fakes.answers.push_back(right());
    // This run sets the limits to 40 and 4 in the Challenge object; the runs below must find them
    // there.
    challenge.runChallenge(KIND_ALPHABET);  // failed? no: 1 wrong ≤ 4, 2 s ≤ 40
    ASSERT_EQ(readFile("ravika.lvl"), "2");

    // Other kind, limit lines without numbers, then a file that ends after its title.
    for (const std::string& file : {sjis("t\n秒\nabc\nﾘﾀｰﾝ\n"), sjis("title only")}) {
        fakes.events.clear();
        writeFile("RAVIKo01.MON", file);
        writeFile("raviko.lvl", "1");
        fakes.answers = {right()};
        challenge.runChallenge(KIND_OTHER);
        EXPECT_EQ(challenge.timeLimit, 40);
        EXPECT_EQ(challenge.errorLimit, 4);
        // The file with only a title has no question, so no statistics are shown for it and only
        // the two fields can be checked.
        if (file != sjis("title only")) {
            EXPECT_NE(statistics().find("誤答制限    4 制限時間  40秒"), std::string::npos) << statistics();
        }
    }
}

TEST_F(ChallengeTest, LimitLinesAreScannedLikePercentD) {
    struct Case {
        const char* line;
        std::int16_t value;
    };
    // 7 stands for "left as it was".
    for (const Case& c : {Case{"  45 seconds", 45}, Case{"+12", 12}, Case{"-3", -3}, Case{"0x10", 0},
                          Case{"010", 10}, Case{"70000", 4464}, Case{"x5", 7}, Case{"", 7}}) {
        fakes.events.clear();
        challenge.timeLimit = 7;
        challenge.errorLimit = 7;
        // The file ends after its limits, so no question is asked and the empty script is never
        // reached.
        writeFile("RAVIKa01.MON", std::string("t\n") + c.line + "\n" + c.line + "\n");
        writeFile("ravika.lvl", "1");
        challenge.runChallenge(KIND_ALPHABET);
        EXPECT_EQ(challenge.timeLimit, c.value) << c.line;
        EXPECT_EQ(challenge.errorLimit, c.value) << c.line;
    }
}

TEST_F(ChallengeTest, EmptyLineEndsTheQuestions) {
    writeFile("RAVIKa01.MON", "t\n60\n3\na\ns\n\nd\nf\n");
    // Only two answers are scripted, so asking "d" after the empty line would throw.
    fakes.answers = {right(), right()};
    challenge.runChallenge(KIND_ALPHABET);
    EXPECT_EQ(asked(), (std::vector<std::string>{"announce:a", "announce:s"}));
    EXPECT_EQ(challenge.askedCount, 2);
}

TEST_F(ChallengeTest, FileWithoutQuestionsIsAnInstallationFaultAndTheLevelStays) {
    // A pass with no question asked would give the level away: the learner is told as for a
    // missing file, and the teacher on standard error.
    for (const std::string& file : {std::string("t\n60\n0\n"), std::string("t\n60\n0"),
                                    std::string("t\n60\n0\n\na\n"), std::string("")}) {
        fakes.events.clear();
        fakes.diagnostics.clear();
        writeFile("RAVIKa01.MON", file);
        writeFile("ravika.lvl", "1");
        challenge.runChallenge(KIND_ALPHABET);
        EXPECT_TRUE(asked().empty());
        EXPECT_TRUE(fakes.matching("statistics:").empty());
        EXPECT_TRUE(fakes.matching("verdict:").empty());
        EXPECT_EQ(fakes.matching("message:RAVIKa01"),
                  std::vector<std::string>{"message:RAVIKa01.MONに問題がありません"});
        EXPECT_EQ(readFile("ravika.lvl"), "1");
        EXPECT_EQ(fakes.diagnostics.lines(),
                  std::vector<std::string>{
                      "RAVIKa01.MON: the question file for level 1 holds no question; the level stays"});
    }
}

TEST_F(ChallengeTest, LinesAreReadInTextModeWithTheSeventyEightByteRule) {
    const std::string long78(78, 'q');
    // The expected questions are given as raw bytes and turned into UTF-8 for the comparison,
    // since the announcer records them that way.
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> asked;
        std::string header;
    };
    // A line gives at most 78 bytes, and the rest is read as the next line. After exactly 78 bytes
    // only the line feed is left, which reads as an empty line and ends the questions before "r".
    // The text with NUL bytes needs its length of 16, or the string would end at the first NUL. In
    // it "a" is kept, and the line that begins with NUL counts as empty, so "d" is not asked.
    const std::vector<Case> cases = {
        {"CR LF line ends", "T\r\n60\r\n3\r\na\r\ns\r\n", {"a", "s"}, "T"},
        {"last question without a line feed", "T\n60\n3\na\ns", {"a", "s"}, "T"},
        {"1Ah ends the file", "T\n60\n3\na\x1As\nd\n", {"a"}, "T"},
        {"a line of 79 bytes goes on as the next line", "T\n60\n3\n" + long78 + "r\n", {long78, "r"}, "T"},
        {"a line of exactly 78 bytes is followed by an empty one",
         "T\n60\n3\n" + long78 + "\nr\n",
         {long78},
         "T"},
        // The title's last two bytes are read as the time-limit line, "60" as the error limit.
        {"a long title spills into the limit lines",
         std::string(80, 'T') + "\n60\n3\na\n",
         {"3", "a"},
         std::string(78, 'T')},
        {"a NUL byte ends the line's text", std::string("T\n60\n3\na\0b\n\0c\nd\n", 16), {"a"}, "T"},
        {"other binary bytes are kept", "T\n60\n3\n\x01\x7F\xFF\n", {"\x01\x7F\xFF"}, "T"},
    };
    for (const Case& c : cases) {
        fakes.events.clear();
        writeFile("RAVIKa01.MON", c.file);
        writeFile("ravika.lvl", "1");
        // As many right answers as questions expected: one question more would throw, and one
        // fewer leaves an answer over for the last check of the round.
        fakes.answers.assign(c.asked.size(), right());
        challenge.runChallenge(KIND_ALPHABET);
        std::vector<std::string> expected;
        for (const auto& line : c.asked) {
            expected.push_back("announce:" + platform::sjisToUtf8(line));
        }
        EXPECT_EQ(asked(), expected) << c.what;
        EXPECT_EQ(fakes.matching("header:"), std::vector<std::string>{"header:" + c.header}) << c.what;
        EXPECT_TRUE(fakes.answers.empty()) << c.what;
    }
}

TEST_F(ChallengeTest, CountersStartAfreshButTheLevelComesFromTheKindsFile) {
    writeFile("RAVIKa01.MON", questionFile("t", "60", "3", {"a"}));
    writeFile("RAVIKo05.MON", questionFile("t", "60", "3", {"ﾀﾌﾞ"}));
    writeFile("raviko.lvl", "5");
    // The first two answers belong to the alphabet challenge, the third to the other one. Counters
    // that were not reset would show 3 asked and 1 wrong at the end.
    fakes.answers = {wrong(), right(), right()};
    challenge.runChallenge(KIND_ALPHABET);
    challenge.runChallenge(KIND_OTHER);
    EXPECT_EQ(challenge.askedCount, 1);
    EXPECT_EQ(challenge.wrongCount, 0);
    EXPECT_EQ(readFile("ravika.lvl"), "2");
    EXPECT_EQ(readFile("raviko.lvl"), "6");
    EXPECT_TRUE(fakes.matching("announce in practice mode").empty());
}

}  // namespace

namespace {

/// Answers each word of a words challenge from a script, taking the time the script says.
class ScriptedWords final : public WordAsker {
  public:
    // The answer for one whole word and the seconds it takes. In the scripts below the answer
    // holds whether the word was broken off, the keys pressed, the wrong ones among them and the
    // kana of the word.
    struct Word {
        WordAnswer answer;
        std::int64_t seconds = 1;
    };
    ScriptedWords(AppFakes& fakes, std::vector<Word> script) : fakes_(fakes), script_(std::move(script)) {}
    WordAnswer askWord(std::string_view questionLine, ChallengeObserver*,
                       platform::AnswerListener*) override {
        fakes_.events.push_back("word:" + platform::sjisToUtf8(questionLine));
        // Words are taken in the order of the script; at() throws when the challenge asks for more
        // words than it holds.
        const Word word = script_.at(next_++);
        fakes_.clock.advanceSeconds(word.seconds);
        return word.answer;
    }

  private:
    AppFakes& fakes_;
    std::vector<Word> script_;
    std::size_t next_ = 0;
};

}  // namespace

TEST_F(ChallengeTest, AWordsChallengeCountsEveryKeyOfItsWordsAndTellsKanaPerMinuteAfterTheVerdict) {
    writeFile("RAVIKw01.MON", questionFile("ことば", "20", "2", {"さかな", "学校=がっこう"}));
    // The two words together give 7 + 6 = 13 keys, 1 + 1 = 2 wrong, 3 + 4 = 7 kana and 6 + 8 = 14
    // seconds. The percentage is 1100 / 13, cut to 84.
    ScriptedWords words(fakes, {{{false, 7, 1, 3}, 6}, {{false, 6, 1, 4}, 8}});
    challenge.setWordAsker(&words);
    challenge.runChallenge(KIND_WORDS);
    EXPECT_EQ(fakes.matching("word:"), (std::vector<std::string>{"word:さかな", "word:学校=がっこう"}));
    // The words ask their own questions: the challenge shows none itself.
    EXPECT_TRUE(fakes.matching("question:").empty());
    EXPECT_EQ(challenge.askedCount, 13);
    EXPECT_EQ(challenge.wrongCount, 2);
    EXPECT_EQ(challenge.rightCount, 11);
    EXPECT_EQ(sjis(statistics().substr(std::string("statistics:").size())),
              sjis("出題数     13 誤答数      2 正解率     84 経過時間  14秒誤答制限    2 制限時間  20秒"));
    // 7 kana in 14 seconds, after the verdict.
    const auto verdict = std::find(fakes.events.begin(), fakes.events.end(), "verdict:pass");
    ASSERT_NE(verdict, fakes.events.end());
    EXPECT_EQ(*(verdict + 1), "kana per minute:30字/分");
    EXPECT_EQ(*(verdict + 2), "kana per minute spoken:１分間に30文字");
    EXPECT_EQ(readFile("ravikw.lvl"), "2");
}

TEST_F(ChallengeTest, ShiftEscInAWordStopsTheWordsChallengeWithoutStatisticsOrLevel) {
    writeFile("RAVIKw01.MON", questionFile("ことば", "20", "2", {"さかな", "ねこ"}));
    // The script holds only the word that is broken off, so going on to the second word would
    // throw.
    ScriptedWords words(fakes, {{{true, 2, 1, 3}, 1}});
    challenge.setWordAsker(&words);
    challenge.runChallenge(KIND_WORDS);
    EXPECT_EQ(fakes.matching("word:"), std::vector<std::string>{"word:さかな"});
    EXPECT_EQ(fakes.matching("message:").back(), "message:挑戦を中止します");
    EXPECT_TRUE(statistics().empty());
    // No level file existed before, and a stopped challenge does not create one.
    EXPECT_FALSE(readFile("ravikw.lvl"));
}

TEST(KanaPerMinute, IsKanaTimesSixtyOverSecondsAPartOfASecondCountingWhole) {
    struct Case {
        int kana;
        std::int16_t seconds;
        std::int16_t perMinute;
    };
    // 7 kana in 14 seconds are 420 / 14 = 30 a minute. Zero or negative seconds count as one, so
    // 10 kana give 600 and 5 give 300, without a division by zero. 30000 kana in one second would
    // be 1800000, which is held at 32767, the largest 16-bit value, instead of wrapping round.
    const Case cases[] = {{0, 0, 0}, {10, 0, 600}, {7, 14, 30}, {7, 15, 28}, {30000, 1, 32767}, {5, -3, 300}};
    for (const Case& c : cases) {
        EXPECT_EQ(kanaPerMinute(c.kana, c.seconds), c.perMinute) << c.kana << " in " << c.seconds;
    }
}
