// End-to-end runs of the whole program through ravik-headless, checked against its transcript.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "learners/history.h"
#include "platform/sjis.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// What one run of ravik-headless left behind: its exit status, the transcript split into lines,
// and the text it wrote to standard error. A transcript line is a kind such as draw, speak, tone,
// key or char, followed by fields separated by tabs.
struct Transcript {
    int status;
    std::vector<std::string> lines;
    std::string errors;

    // Compares whole lines, so coordinates and padding must match to the character. It tells
    // neither how often nor where the line occurs; tests that care about order search lines
    // themselves.
    bool has(const std::string& line) const {
        for (const auto& l : lines) {
            if (l == line)
                return true;
        }
        return false;
    }
    // Keeps transcript order. Searching at position 0 with rfind matches the start of a line
    // alone, so the size of the result can serve as a count of events.
    std::vector<std::string> starting(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const auto& l : lines) {
            if (l.rfind(prefix, 0) == 0)
                found.push_back(l);
        }
        return found;
    }
};

// GoogleTest builds a new fixture for each test, so level files, history and question files are
// there only if the test writes them or one of its runs stores them. Several runs within one test
// share the directory.
class RunnerTest : public ::testing::Test {
  protected:
    RunnerTest() : scratch_("ravik-runner"), directory_(scratch_.path()) {
        scratch_.copyShipped("ravik.dat");
    }

    void write(const std::string& name, const std::string& bytes) { scratch_.write(name, bytes); }
    // A file that cannot be read comes back as an empty string. Where its absence is the point,
    // the tests ask fs::exists instead.
    std::string read(const std::string& name) { return scratch_.read(name).value_or(""); }

    /// Runs ravik-headless with the script in the test's directory; shell: what the shell does
    /// first (a limit, the environment).
    Transcript run(const std::string& script, const std::string& options = "",
                   const std::string& shell = "") {
        write("script.txt", script);
        // The cd comes first so that script.txt, errors.txt and the files the program keeps land
        // in the scratch directory. The shell text stands directly before the executable, so an
        // assignment at its end holds for this one command. The options are left unquoted for the
        // shell to split into words.
        const std::string command = "cd '" + directory_.string() + "' && " + shell +
                                    "'" RAVIK_HEADLESS_PATH "' " + options + " script.txt 2>errors.txt";
        Transcript result{};
        const test_support::CommandOutput run = test_support::runCommand(command);
        result.status = run.status;
        for (const std::string& line : run.lines()) {
            result.lines.push_back(line);
        }
        // The redirection empties errors.txt at the start of each run, so this is the text of the
        // latest run alone.
        result.errors = read("errors.txt");
        return result;
    }

    // Members are initialised in the order of declaration. directory_ takes its path from
    // scratch_, so scratch_ must stay first.
    test_support::ScratchDirectory scratch_;
    fs::path directory_;
};

// Counting the lines with this prefix counts how often the menu was drawn: a run that leaves the
// menu and comes back once gives 2.
const std::string MENU_DRAW_PREFIX = "draw\t1 32 639 348\t   数字で選んでね";

}  // namespace

// Neither key picks a menu entry. One draw at the start and one after each key make 3. The script
// then runs out while the program waits for a key, which gives status 3 and a last line of "end
// input", as against status 0 and "end exit" for a run that leaves the program.
TEST_F(RunnerTest, AnyOtherKeyRedrawsTheMenuAndTheRunEndsWaitingForInput) {
    const Transcript r = run("key X\nkey SPACE\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.starting(MENU_DRAW_PREFIX).size(), 3u);
    EXPECT_EQ(r.lines.front(),
              "draw\t1 1 639 30\t視力障害者用 KEYBOARD 練習ソフト ＲＡＶＩＫ Version 1.21 ザヌピ ポルカナ");
    // The character code is in hexadecimal: 78 is a lower-case x, since the script holds no SHIFT
    // and caps is off.
    EXPECT_TRUE(r.has("char\t78"));
    EXPECT_TRUE(r.has("char\t20"));
    EXPECT_EQ(r.lines.back(), "end\tinput");
}

TEST_F(RunnerTest, PracticeAnnouncesKeysUntilShiftEsc) {
    // Shift+ESC as the very first key of practice is taken as a key to learn; the second, after
    // other keys, goes back to the menu. There 5 starts the farewell and the next key ends the
    // program, the way out other scripts here use too.
    const Transcript r =
        run("key 1\nkey ESC SHIFT\nkey A\ncaps on\nkey A\nkey ESC SHIFT\nkey 5\nkey RETURN\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    const std::vector<std::string> expected{"key\t00\t1B\t03",
                                            "draw\t220 40 539 240\tｴｽｹｰﾌﾟ",
                                            "draw\t220 250 310 290\tShift",
                                            "speak\tｼﾌﾄ",
                                            "speak\tｴｽｹｰﾌﾟ",
                                            "draw\t2 350 639 399\t終わりたいときは、Shift+ESCだよ"};
    // std::search wants the six lines one after another with nothing between, which separate calls
    // of has() could not show.
    auto at = std::search(r.lines.begin(), r.lines.end(), expected.begin(), expected.end());
    EXPECT_NE(at, r.lines.end()) << "the first Shift+ESC is announced and does not end practice";
    EXPECT_TRUE(r.has("key\t1D\t41\t10")) << "A with caps lock on";
    EXPECT_TRUE(r.has("draw\t220 300 310 340\tCaps"));
    EXPECT_EQ(r.lines.back(), "end\texit");
}

TEST_F(RunnerTest, AKeyDuringTheIntroductionOrTheStatisticsOnlySkipsThem) {
    // A question file is in Shift JIS: a title, the time limit in seconds, the number of wrong
    // answers allowed, then one question to a line. The statistics below show the same 20 and 1.
    write("RAVIKa01.MON", *platform::utf8ToSjis("ホームポジション\n20\n1\na\ns\n"));
    // The 30 seconds of introduction are already more than the limit of 20, so the challenge could
    // not be passed if they counted. The time runs from the question: the statistics must say 3
    // seconds, not 33.
    const Transcript r =
        run("key 2\n"
            "clock +30\nearly\nkey SPACE\n"  // 30 s into the introduction, a key
            "clock +3\nkey A\nkey S\n"       // both right, in 3 s from the question
            "early\nkey X\n"                 // a key during the statistics
            "key ESC\nkey 5\nkey A\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    // The key only skipped to the question: not announced, not an answer, not timed.
    const auto skip = std::find(r.lines.begin(), r.lines.end(), "char\t20");
    // The iterator is dereferenced next, so a missing line has to stop the test here.
    ASSERT_NE(skip, r.lines.end());
    EXPECT_EQ(*(skip + 2), "speak\ta") << "the question is asked after the key";
    EXPECT_FALSE(r.has("speak\tｽﾍﾟｰｽ"));
    EXPECT_TRUE(
        r.has("draw\t1 1 380 348\t出題数      2 誤答数      0 正解率    100 経過時間   3秒誤答制限    1 "
              "制限時間  20秒"));
    const std::string history = read("history.jsonl");
    EXPECT_NE(history.find("\"asked\":2,\"wrong\":0"), std::string::npos) << history;
    EXPECT_NE(history.find("\"result\":\"pass\""), std::string::npos) << history;
    // The key during the statistics: the verdict is still said, then its tune, then the way back.
    const auto cut = std::find(r.lines.begin(), r.lines.end(), "char\t78");
    ASSERT_NE(cut, r.lines.end());
    // Copied from the line after the key's own char line, so index 0 is the first thing the
    // program does once it has the key.
    const std::vector<std::string> after(cut + 1, r.lines.end());
    ASSERT_GE(after.size(), 4u);
    EXPECT_EQ(after[0], "draw\t450 1 600 348\t合格!");
    EXPECT_EQ(after[1], "speak\tｺﾞｳｶｸ");
    EXPECT_EQ(after[2], "tone\t280\t100") << "the pass tune after the verdict";
    const auto hint = std::find(after.begin(), after.end(), "speak\tｴｽｹｰﾌﾟｷｰﾃﾞ ﾒﾆｭｰﾆ ﾓﾄﾞﾙﾖ");
    ASSERT_NE(hint, after.end());
    // This tone occurs twice in the pass tune. A count of 1 would mean that the way back was told
    // in the middle of it.
    EXPECT_EQ(std::count(after.begin(), hint, "tone\t280\t100"), 2) << "the whole tune before the way back";
    EXPECT_EQ(*(hint - 1), "draw\t2 350 639 399\tESCキーでメニューに戻るよ");
}

TEST_F(RunnerTest, ShiftEscDuringTheIntroductionStopsTheChallengeAtOnce) {
    write("RAVIKa01.MON", *platform::utf8ToSjis("ホームポジション\n20\n1\na\n"));
    write("RAVIKw01.MON", *platform::utf8ToSjis("ことば\n60\n5\nあさ\n"));
    // The same stop is tried in the alphabet challenge, on menu key 2, and the words challenge, on
    // menu key 7. The question is the line that would be spoken if the challenge went on.
    struct Case {
        const char* menuKey;
        const char* question;
    };
    for (const Case& c : {Case{"2", "speak\ta"}, Case{"7", "speak\tあさ"}}) {
        SCOPED_TRACE(c.menuKey);
        // The record of the alphabet round would otherwise satisfy the searches of the words
        // round. In the first round there is nothing to remove, which fs::remove accepts.
        fs::remove(directory_ / "history.jsonl");
        const Transcript r = run(std::string("key ") + c.menuKey + "\nearly\nkey ESC SHIFT\nkey 5\nkey A\n");
        EXPECT_EQ(r.status, 0) << r.errors;
        EXPECT_TRUE(r.has("speak\t挑戦を中止します"));
        EXPECT_FALSE(r.has(c.question)) << "no question after the stop";
        EXPECT_EQ(r.starting(MENU_DRAW_PREFIX).size(), 2u) << "back at the menu";
        const std::string history = read("history.jsonl");
        EXPECT_NE(history.find("\"result\":\"abort\""), std::string::npos) << history;
        EXPECT_NE(history.find("\"asked\":0,"), std::string::npos) << history;
    }
    // The stop goes into the history but stores no level. The test wrote no ravika.lvl, so the
    // file must still be missing.
    EXPECT_FALSE(fs::exists(directory_ / "ravika.lvl")) << "the level is not touched";
}

TEST_F(RunnerTest, TheFirstChallengeOfARunTellsTheRepeatChordOnce) {
    write("RAVIKa01.MON", *platform::utf8ToSjis("一\n20\n1\na\n"));
    // Both challenges belong to one run, and neither Shift+ESC is marked early, so each arrives
    // after the introduction. The second challenge therefore passes the place where the chord is
    // told and has to leave it out.
    const Transcript r = run("key 2\nkey ESC SHIFT\nkey 2\nkey ESC SHIFT\nkey 5\nkey A\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    const std::string told = "speak\tﾓｳｲﾁﾄﾞ ｷｸﾆﾊ ｺﾝﾄﾛｰﾙ ｵﾙﾄ ｽﾍﾟｰｽ";
    EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), told), 1);
    EXPECT_TRUE(r.has("draw\t2 350 639 399\tもう一度聞く：Ctrl+Alt+Space"));
    // Told before the first question, after the introduction.
    const auto at = std::find(r.lines.begin(), r.lines.end(), told);
    const auto question = std::find(r.lines.begin(), r.lines.end(), "speak\ta");
    EXPECT_LT(at, question);
}

TEST_F(RunnerTest, AlphabetChallengeCountsTimesGradesAndStoresTheLevel) {
    write("RAVIKa01.MON", *platform::utf8ToSjis("ホームポジション\n20\n1\na\ns\n"));
    // The second challenge opens at the level just reached, so level 2 needs a question file as
    // well.
    write("RAVIKa02.MON", *platform::utf8ToSjis("つぎのレベル\n20\n1\nd\n"));
    const Transcript r =
        run("key 2\n"
            "key Q\nkey A\nclock +3\nkey S\n"  // a wrong key, then both right
            "key A\nkey ESC\n"                 // the verdict waits for ESC only
            "key 2\nkey ESC SHIFT\n"           // the next challenge opens level 2, abandoned
            "key 5\nkey SPACE\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("speak\tあなたのレベルは1だよ"));
    EXPECT_TRUE(r.has("draw\t1 250 300 340\tホームポジション"));
    EXPECT_TRUE(r.has("tone\t70\t240")) << "effect 8 after the wrong key";
    EXPECT_TRUE(r.has("tone\t176\t1")) << "effect 19 after a right key";
    // A wrong key leaves the question standing, so Q, A and S make 3 asked and 1 wrong. Two right
    // out of three is 66.67 percent, shown as 66 with the fraction dropped. One wrong answer is
    // still within the limit of 1, hence the pass. There is a single statistics line because the
    // abandoned challenge shows none.
    const auto statistics = r.starting("draw\t1 1 380 348\t");
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_EQ(statistics[0],
              "draw\t1 1 380 348\t出題数      3 誤答数      1 正解率     66 経過時間   3秒誤答制限    1 "
              "制限時間  20秒");
    EXPECT_TRUE(r.has("draw\t450 1 600 348\t合格!"));
    EXPECT_TRUE(r.has("speak\tｺﾞｳｶｸ"));
    EXPECT_TRUE(r.has("speak\tあなたのレベルは2だよ"));
    EXPECT_TRUE(r.has("speak\t挑戦を中止します"));
    // The file holds the bare digit without a line end. Abandoning level 2 leaves it as the pass
    // stored it.
    EXPECT_EQ(read("ravika.lvl"), "2");
}

TEST_F(RunnerTest, ChallengePastTheLastLevelEndsWithTheClosingPanel) {
    write("raviko.lvl", "9");
    // Level 8 has questions and level 9 has none, while the stored level is already 9: the learner
    // is through. A missing file at level 1 is a different case, reported as an incomplete
    // installation in the next test.
    write("RAVIKo08.MON", *platform::utf8ToSjis("最後\n20\n1\nﾘﾀｰﾝ\n"));
    // No key 5 follows, because ESC on the closing panel ends the program instead of returning to
    // the menu.
    const Transcript r = run("key 4\nkey A\nkey ESC\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("speak\tあなたのレベルは9だよ"));
    EXPECT_TRUE(
        r.has("draw\t1 50 639 399\t私があなたに教えることはもう何もありません。    それではさようなら。   "
              "お元気で・・"));
    EXPECT_TRUE(r.has("char\t61")) << "ignored by the closing panel";
    // The way out is told after the closing text and again after the key that is not ESC.
    const auto hints = r.starting("speak\tｴｽｹｰﾌﾟｷｰﾃﾞ ｵﾜﾙﾖ");
    EXPECT_EQ(hints.size(), 2u);
    EXPECT_EQ(r.lines.back(), "end\texit");
    EXPECT_EQ(read("raviko.lvl"), "9");
    EXPECT_EQ(r.errors, "");
}

TEST_F(RunnerTest, ChallengeWithoutItsQuestionFilesSaysSoAndGoesBackToTheMenu) {
    const Transcript r = run("key 4\nkey 5\nkey SPACE\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.has("draw\t2 350 639 399\tRAVIKo01.MONがありません"));
    EXPECT_TRUE(r.has("speak\tﾓﾝﾀﾞｲﾉ ﾌｧｲﾙｶﾞ ﾐﾂｶﾗﾅｲﾖ ｾﾝｾｲﾆ ｷｲﾃﾈ"));
    EXPECT_EQ(r.starting(MENU_DRAW_PREFIX).size(), 2u) << "back to the menu, not the closing panel";
    EXPECT_TRUE(r.starting("draw\t1 50 639 399\t私が").empty());
    // The screen and the voice give the learner a short message, while the full reason goes to
    // standard error. The status is still 0, since the program carried on and was left by the
    // menu.
    EXPECT_EQ(r.errors,
              "ravik: RAVIKo01.MON: no question file for level 1 of this challenge: the installation is "
              "incomplete\n");
    EXPECT_FALSE(fs::exists(directory_ / "raviko.lvl"));
}

TEST_F(RunnerTest, LevelResetWritesOneToAllThreeFilesOnceConfirmed) {
    write("ravika.lvl", "5");
    // SHIFT with the / key types the question mark: the first press asks, the second confirms. The
    // script ends without leaving the program, hence status 3.
    const Transcript r = run("key / SHIFT\nkey / SHIFT\n");
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.has("draw\t2 350 639 399\tレベルを１に戻すなら、もう一度？"));
    EXPECT_TRUE(r.has("speak\tｽﾍﾞﾃﾉ ﾚﾍﾞﾙｦ 1ﾆ ﾓﾄﾞｽﾅﾗ ﾓｳｲﾁﾄﾞ ﾊﾃﾅｦ ｵｼﾃﾈ ﾎｶﾉｷｰﾅﾗ ｿﾉﾏﾏﾀﾞﾖ"));
    EXPECT_TRUE(r.has("speak\t全てのレベルをクリアしました"));
    // Only ravika.lvl existed before the run, so the other two files have to be created, not just
    // overwritten.
    for (const char* name : {"ravikk.lvl", "ravika.lvl", "raviko.lvl"}) {
        EXPECT_EQ(read(name), "1") << name;
    }
}

TEST_F(RunnerTest, FarewellPlaysItsTuneInOrder) {
    const Transcript r = run("key 5\nkey SPACE\nsnap end.png\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    const std::vector<std::string> tune{"tone\t88\t400",
                                        "tone\t93\t200",
                                        "tone\t104\t200",
                                        "tone\t117\t200",
                                        "tone\t132\t200",
                                        "tone\t140\t800",
                                        "speak\tﾀﾉｼｶｯﾀﾈ ﾏﾀ ｱｿﾎﾞｳﾈ ﾊﾞｲﾊﾞｲ"};
    EXPECT_NE(std::search(r.lines.begin(), r.lines.end(), tune.begin(), tune.end()), r.lines.end());
    // The snapshot after the last key is taken at the end of the run.
    const std::string png = read("end.png");
    ASSERT_GT(png.size(), 8u);
    // A PNG file opens with an 8-byte signature whose bytes 1 to 3 are the letters PNG; byte 0 is
    // not a letter.
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

TEST_F(RunnerTest, ASnapshotThatCannotBeWrittenWholeKeepsTheOldFileAndEndsTheRun) {
    // ulimit -f counts blocks of 512 bytes: 2 kB, less than the menu's picture (some 5 kB).
    write("menu.png", "an earlier snapshot");
    // The shell sets the limit and the program inherits it. The assignments after && keep the
    // system's error text in English, whatever the locale of the machine, so the message can be
    // compared word for word.
    const Transcript r = run("snap menu.png\nkey 5\nkey SPACE\n", "", "ulimit -f 4 && LC_ALL=C LANGUAGE= ");
    // By default the signal for passing the file size limit kills a process. Status 1 with a
    // message shows that the program got the failure as a write error and ended by itself.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.errors, "ravik-headless: line 1: cannot write menu.png: File too large\n");
    EXPECT_EQ(read("menu.png"), "an earlier snapshot");
    for (const auto& entry : fs::directory_iterator(directory_)) {
        // The final dot matters: menu.png itself does not start with "menu.png.", but a partial
        // file named after it with a further suffix does.
        EXPECT_FALSE(entry.path().filename().string().starts_with("menu.png."))
            << entry.path() << " was left behind";
    }
}

TEST_F(RunnerTest, WithoutSpeechNothingIsSpoken) {
    const Transcript r = run("key 5\nkey SPACE\n", "--no-speech");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_TRUE(r.starting("speak\t").empty());
    // The option silences the voice alone; the farewell tune still plays.
    EXPECT_FALSE(r.starting("tone\t").empty());
}

TEST_F(RunnerTest, ScriptErrorNamesTheLineAndRunsNothing) {
    const Transcript r = run("key 1\nkey WHAT\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_NE(r.errors.find("line 2"), std::string::npos) << r.errors;
}

namespace {

/// The peak resident memory of one run of ravik-headless on a script of so many key presses in
/// free practice, with the transcript thrown away.
long peakKilobytesOfRun(const fs::path& directory, int keys) {
    const fs::path script = directory / ("keys-" + std::to_string(keys) + ".txt");
    {
        // The stream lives in a block of its own so that it is flushed and closed before the fork;
        // the child then finds the whole script on disk.
        std::ofstream out(script);
        out << "key 1\n";
        for (int i = 0; i < keys; ++i) {
            out << "key A\n";
        }
        out << "key ESC SHIFT\nkey 5\nkey SPACE\n";
    }
    // The child is started by hand because wait4 reports the usage of this one process. The total
    // over all children keeps the largest peak so far and could not tell two runs apart.
    const pid_t child = ::fork();
    if (child == 0) {
        // The child leaves with _exit when something fails, so it does not run the exit handlers
        // or flush the output buffers it copied from the test program.
        if (::chdir(directory.c_str()) != 0 || !std::freopen("/dev/null", "w", stdout)) {
            ::_exit(127);
        }
        // Under AddressSanitizer freed memory waits in a quarantine of up to 256 MB, which would
        // look like growth; without it the sanitizer build measures what the program keeps.
        const char* asan = std::getenv("ASAN_OPTIONS");
        // Added after what the environment already holds, with a colon between, so that existing
        // settings are kept.
        const std::string options = std::string(asan != nullptr ? asan : "") +
                                    ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
        ::setenv("ASAN_OPTIONS", options.c_str(), 1);
        ::execl(RAVIK_HEADLESS_PATH, RAVIK_HEADLESS_PATH, "--no-speech", script.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // The order counts: a failed fork gives -1, and wait4 with -1 would wait for any child at all.
    // The exit code means something only after WIFEXITED.
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    // Linux gives this figure in kilobytes.
    return usage.ru_maxrss;
}

}  // namespace

TEST_F(RunnerTest, MemoryStaysFlatOverALongRun) {
    // The transcript is streamed and the script read as the run goes: ten times the keys may not
    // cost more than a little (allocator slack), where keeping every event cost 18 MB.
    const long short_run = peakKilobytesOfRun(directory_, 12'000);
    const long long_run = peakKilobytesOfRun(directory_, 120'000);
    // A failed run returns -1, which as the long run would make the difference negative and pass
    // the comparison below, so both figures are checked first.
    ASSERT_GT(short_run, 0);
    ASSERT_GT(long_run, 0);
    // The runs differ by 108,000 keys, so 1024 KB leaves less than 10 bytes a key: enough for
    // slack, too little to keep a record of each one.
    EXPECT_LT(long_run - short_run, 1024)
        << short_run << " KB after 12,000 keys, " << long_run << " KB after 120,000";
}

TEST_F(RunnerTest, AWordsChallengeRecordsEachWordWithItsKeysWrongKeysAndSecondsPerKana) {
    // A word may carry its reading after an equals sign: 切手 is shown and きって is typed. A word in
    // kana alone is its own reading.
    write("RAVIKw01.MON", *platform::utf8ToSjis("ことば\n60\n2\nねこ\n切手=きって\n"));
    const Transcript r =
        run("key 7\n"
            "key N\nkey E\nclock +2\nkey K\nkey O\n"                // ねこ in 2 seconds
            "key K\nkey I\nkey Q\nkey T\nkey T\nkey E\nclock +4\n"  // q is wrong; っ by doubling
            "key ESC\nkey 5\nkey SPACE\n");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(read("ravikw.lvl"), "2");
    const std::string history = read("history.jsonl");
    ASSERT_FALSE(history.empty());
    const auto record = learners::parseJsonLine(history.substr(0, history.find('\n')));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->kind, KIND_WORDS);
    EXPECT_EQ(record->outcome, learners::Outcome::PASS);
    // Keystrokes are counted, not words: 4 for ねこ and 6 for きって with the wrong q among them.
    EXPECT_EQ(record->asked, 10);
    EXPECT_EQ(record->wrong, 1);
    // Five kana, two and three, in the 2 seconds between the first question and the last key: 150
    // a minute. The 4 seconds after the last key do not count.
    EXPECT_EQ(record->kanaPerMinute, 5 * 60 / 2);
    ASSERT_EQ(record->items.size(), 2u);
    ASSERT_EQ(record->wordDetails.size(), 2u);
    EXPECT_EQ(record->items[0].expected, "ねこ");
    EXPECT_EQ(record->items[0].keys.size(), 4u);
    EXPECT_EQ(record->wordDetails[0].reading, "ネコ");
    EXPECT_TRUE(record->wordDetails[0].wrongKeys.empty());
    // 2 seconds over 2 kana.
    EXPECT_DOUBLE_EQ(record->wordDetails[0].secondsPerKana, 1.0);
    EXPECT_EQ(record->items[1].expected, "切手");
    EXPECT_EQ(record->items[1].keys.size(), 6u);
    EXPECT_EQ(record->wordDetails[1].reading, "キッテ");
    ASSERT_EQ(record->wordDetails[1].wrongKeys.size(), 1u);
    EXPECT_EQ(record->wordDetails[1].wrongKeys[0].name, "q");
    EXPECT_EQ(record->wordDetails[1].wrongKeys[0].code, 0x10);
    // The clock does not move while this word is typed; it is put forward after the final E.
    EXPECT_DOUBLE_EQ(record->wordDetails[1].secondsPerKana, 0.0);
}

TEST_F(RunnerTest, AWordsChallengeInKanaInputOnTheJisKeyboardRecordsItsKeysByTheJisKeyTops) {
    const char* dataDir = std::getenv("RAVIK_DATA_DIR");
    // A null pointer must not reach the path built from it in the next statement.
    ASSERT_NE(dataDir, nullptr);
    // Replaces the table that the fixture copied, so that the names fit the keyboard given in the
    // options.
    fs::copy_file(fs::path(dataDir) / "jis" / "ravik.dat", directory_ / "ravik.dat",
                  fs::copy_options::overwrite_existing);
    write("RAVIKw01.MON", *platform::utf8ToSjis("ことば\n60\n1\n風呂=ふろ\nケーキ\n"));
    const Transcript r =
        run("key 7\n"
            "key 0x33\nclock +2\nkana on\nkey 2\nkey 0x33\n"  // the ろ key wrong in romaji, then ﾌ ﾛ
            "key 0x27\nclock +3\nkey 0x0D\nkey G\n"           // ｹ ｰ ｷ
            "kana off\nkey ESC\nkey 5\nkey SPACE\n",
            "--keyboard jis");
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(read("ravikw.lvl"), "2");
    const std::string history = read("history.jsonl");
    const auto record = learners::parseJsonLine(history.substr(0, history.find('\n')));
    ASSERT_TRUE(record) << history;
    EXPECT_EQ(record->kind, KIND_WORDS);
    EXPECT_EQ(record->outcome, learners::Outcome::PASS);
    // Three keys for each word: the wrong one, ﾌ and ﾛ, then ｹ, ｰ and ｷ.
    EXPECT_EQ(record->asked, 6);
    EXPECT_EQ(record->wrong, 1);
    ASSERT_EQ(record->items.size(), 2u);
    ASSERT_EQ(record->wordDetails.size(), 2u);
    EXPECT_EQ(record->items[0].expected, "風呂");
    // The wrong key is kept in the list at index 0, which puts ﾛ at index 2. The same key 0x33 is
    // wrong before the kana lock and right after it.
    ASSERT_EQ(record->items[0].keys.size(), 3u);
    EXPECT_EQ(record->items[0].keys[2].name, "ﾛ");
    EXPECT_EQ(record->items[0].keys[2].code, 0x33);
    EXPECT_EQ(record->wordDetails[0].reading, "フロ");
    // The key beside right Shift is the JIS keyboard's ＼ key, not the PC-9801's _.
    ASSERT_EQ(record->wordDetails[0].wrongKeys.size(), 1u);
    EXPECT_EQ(record->wordDetails[0].wrongKeys[0].name, "＼");
    // The 2 seconds before the kana lock count towards the word: 2 over 2 kana. The second word
    // takes 3 seconds for 3 kana.
    EXPECT_DOUBLE_EQ(record->wordDetails[0].secondsPerKana, 1.0);
    EXPECT_EQ(record->items[1].keys[1].name, "ｰ");
    EXPECT_EQ(record->items[1].keys[1].code, 0x0D);
    EXPECT_EQ(record->wordDetails[1].reading, "ケーキ");
    EXPECT_DOUBLE_EQ(record->wordDetails[1].secondsPerKana, 1.0);
}

TEST_F(RunnerTest, TheKeyboardOptionRunsTheScriptOnThatKeyboard) {
    const char* dataDir = std::getenv("RAVIK_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    fs::copy_file(fs::path(dataDir) / "jis" / "ravik.dat", directory_ / "ravik.dat",
                  fs::copy_options::overwrite_existing);
    // End (57h), Alt+A and the ろ key in free practice, then the way out.
    const std::string script = "key 1\nkey 0x57\nkey A GRPH\nkey _\nkey ESC SHIFT\nkey 5\nkey SPACE\n";
    const Transcript jis = run(script, "--keyboard jis");
    EXPECT_EQ(jis.status, 0) << jis.errors;
    EXPECT_TRUE(jis.has("speak\tｴﾝﾄﾞ"));
    // Looks at the start and the end of the line, leaving the position of the panel open.
    EXPECT_TRUE(std::any_of(jis.lines.begin(), jis.lines.end(), [](const std::string& line) {
        return line.starts_with("draw\t") && line.ends_with("\tAlt");
    })) << "the Alt panel";
    EXPECT_TRUE(jis.has("speak\tｵﾙﾄ"));
    EXPECT_TRUE(jis.has("speak\t＼"));
    // Without the option the script is a run on the PC-9801 keyboard, whatever the table says.
    const Transcript pc98 = run(script);
    EXPECT_EQ(pc98.status, 0) << pc98.errors;
    EXPECT_TRUE(pc98.has("speak\tｸﾞﾗﾌ"));
    EXPECT_FALSE(pc98.has("speak\t＼"));
    // An unknown keyboard name ends with the same status as an error in the script.
    EXPECT_EQ(run(script, "--keyboard dvorak").status, 2);
}
