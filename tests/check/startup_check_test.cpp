// The start-up check inside the program, through the headless runner: what the learner hears and
// what ravik.log says; and the log's own limits.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/lesson_log.h"
#include "malformed_files.h"
#include "platform/sjis.h"
#include "tests/reliability/fault_injection.h"
#include "tests/support/command_output.h"
#include "tests/support/result_assertions.h"
#include "tests/support/scratch_directory.h"

namespace {

// One whole line of the headless runner's output: the action, a tab and the spoken text. Tests
// count it to tell whether the learner was warned and how often, while the details are looked for
// in ravik.log and on standard error.
const std::string WARNING_SPOKEN = "speak\t問題ファイルに誤りがあります";

// One finished run of the headless program. Unlike the lines, which come from standard output,
// errors holds standard error apart, so a test can demand that nothing was complained about. count
// compares whole lines, so a longer text that contains the wanted one is not counted.
struct ProgramRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string errors;
    long count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
};

/// Runs ravik-headless in the current directory on a key script (bounded, should it hang).
ProgramRun runProgram(const test_support::ScratchDirectory& folder, const std::string& script) {
    folder.write("script.txt", script);
    // timeout ends a program that hangs after 20 seconds and then returns 124, the status the FIFO
    // test looks for. Standard error goes to a file so that it does not mix with the spoken lines.
    const std::string command =
        "env -u LANGUAGE LC_ALL=C timeout 20 '" RAVIK_HEADLESS_PATH "' script.txt 2>errors.txt";
    ProgramRun result;
    const test_support::CommandOutput run = test_support::runCommand(command);
    result.status = run.status;
    for (const std::string& line : run.lines()) {
        result.lines.push_back(line);
    }
    result.errors = folder.read("errors.txt").value_or("");
    return result;
}

// Takes only the key names and the question files, so nothing else in the data folder can change a
// run. It returns void because ASSERT_NE needs that; a failed assertion leaves this helper but not
// the test that called it.
void copyShippedData(const test_support::ScratchDirectory& folder) {
    const char* dataDir = std::getenv("RAVIK_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        if (name == "ravik.dat" || name.ends_with(".MON")) {
            folder.copyShipped(name);
        }
    }
}

// A log that does not exist gives an empty list, just as an empty log does, so callers assert the
// size before they index the lines.
std::vector<std::string> logLines(const test_support::ScratchDirectory& folder) {
    std::vector<std::string> lines;
    std::istringstream log(folder.read("ravik.log").value_or(""));
    for (std::string line; std::getline(log, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Choosing 5 and then pressing SPACE leaves the program. Every script ends with it, since a run
// that does not quit would last until the timeout.
const std::string QUIT = "key 5\nkey SPACE\n";

}  // namespace

TEST(StartupCheck, ShippedDataSaysNothingAndLogsACleanCheck) {
    const test_support::ScratchDirectory folder("ravik-startup");
    copyShippedData(folder);
    const ProgramRun run = runProgram(folder, QUIT);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.count(WARNING_SPOKEN), 0);
    EXPECT_EQ(run.errors, "");
    const auto log = logLines(folder);
    // The heading, which holds the time, and the result are all there is: the notes on files read
    // plainly as Shift JIS are not logged.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].starts_with("== RAVIK start-up check ")) << log[0];
    EXPECT_EQ(log[1], "no problems found");
}

TEST(StartupCheck, AUtf8LessonIsReadAndAnsweredAsWritten) {
    const test_support::ScratchDirectory folder("ravik-startup");
    copyShippedData(folder);
    // Begins with a byte-order mark and uses CR LF line ends. Neither may reach the title or the
    // questions, or the exact title below would not be spoken and the answers would not match.
    folder.write("RAVIKo01.MON", "\xEF\xBB\xBFよく使うキー\r\n150\r\n5\r\nｴｽｹｰﾌﾟ\r\nﾘﾀｰﾝ\r\n");
    // 4 opens the other keys challenge, ESC and RETURN answer its two questions in order, and the
    // last ESC comes before QUIT, which needs the menu.
    const ProgramRun run = runProgram(folder, "key 4\nkey ESC\nkey RETURN\nkey ESC\n" + QUIT);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.count(WARNING_SPOKEN), 0);
    EXPECT_EQ(run.count("speak\tよく使うキー"), 1);
    EXPECT_EQ(run.count("speak\tｺﾞｳｶｸ"), 1);
    const auto log = logLines(folder);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "RAVIKo01.MON: note: read as UTF-8 with a byte-order mark and converted to Shift JIS");
}

TEST(StartupCheck, ABrokenLessonIsToldOnceAndLoggedLineByLine) {
    const test_support::ScratchDirectory folder("ravik-startup");
    copyShippedData(folder);
    const std::string names = folder.read("ravik.dat").value();
    // The bad record is appended last, so all the shipped names are loaded before it and no
    // question loses its answer. That makes the stop a warning here; it is an error when it
    // strands questions.
    folder.write("ravik.dat", names + "08 X - - - " + platform::utf8ToSjis("ﾊﾞﾂ").value() + "\n");
    folder.write("RAVIKa02.MON", "title\nabc\n5\na\nZZ\n");
    const ProgramRun run = runProgram(folder, QUIT);
    EXPECT_EQ(run.status, 0);
    // Spoken once for the whole check, although two errors were found.
    EXPECT_EQ(run.count(WARNING_SPOKEN), 1);
    // The warning comes before the menu, so a learner who is stuck hears why.
    const auto warning = std::find(run.lines.begin(), run.lines.end(), WARNING_SPOKEN);
    const auto menu = std::find_if(run.lines.begin(), run.lines.end(), [](const std::string& line) {
        return line.starts_with("speak\t   数字で選んでね");
    });
    EXPECT_LT(warning, menu);

    const std::string stop =
        "ravik.dat:40: warning: loading stops here: \"08\" is not a number, so this record and "
        "every one after it are not loaded";
    // Standard error gets the trouble in ravik.dat and the totals with the name of the log; the
    // two lesson errors are told line by line in the log only.
    EXPECT_EQ(run.errors,
              "ravik: " + stop + "\nravik: errors that stop a learner: 2, warnings: 1 (ravik.log)\n");
    const auto log = logLines(folder);
    // The heading, the stop, the two errors of the lesson and the totals.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[1], stop);
    EXPECT_EQ(log[2],
              "RAVIKa02.MON:2: error: the time limit is not a number: the limit of the challenge before "
              "stays in force, 0 seconds after start-up, which no learner can pass");
    EXPECT_EQ(log[3],
              "RAVIKa02.MON:5: error: \"ZZ\" cannot be answered: no key is announced so in the alphabet "
              "challenge (カナ lock off)");
    EXPECT_EQ(log[4], "errors that stop a learner: 2, warnings: 1");

    // The log says a thing once: a start that finds the same adds nothing, a change is logged.
    runProgram(folder, QUIT);
    // The second run finds the same and still leaves 5 lines, so the heading, whose time differs
    // from run to run, cannot be part of what is compared.
    EXPECT_EQ(logLines(folder).size(), 5u);
    // Mends the time limit and leaves ZZ. The new check is logged in full after the old one: a
    // heading, the stop, one error and the totals, so 5 lines become 9 and the new entry starts at
    // index 5.
    folder.write("RAVIKa02.MON", "title\n150\n5\na\nZZ\n");
    runProgram(folder, QUIT);
    const auto changed = logLines(folder);
    ASSERT_EQ(changed.size(), 9u);
    EXPECT_EQ(changed[6], stop);
    EXPECT_EQ(changed[7], log[3]);
    EXPECT_EQ(changed[8], "errors that stop a learner: 1, warnings: 1");
    runProgram(folder, QUIT);
    EXPECT_EQ(logLines(folder).size(), 9u);
}

TEST(StartupCheck, LogsWhatRavikCheckPrintsAndWarnsExactlyWhenALessonIsBlocked) {
    // Each malformed question file among the shipped ones: the log holds the lines ravik-check
    // prints for that file (but the note on a file read plainly as Shift JIS), and the learner
    // hears the warning exactly when ravik-check would exit 1.
    for (const auto& c : malformedFiles()) {
        // Cases with another name, such as a key name file, are left to the ravik-check test.
        if (!std::string_view(c.name).ends_with(".MON")) {
            continue;
        }
        const test_support::ScratchDirectory folder("ravik-startup");
        copyShippedData(folder);
        // Overwrites the shipped lesson of the same name, so the other files add nothing and the
        // log can be compared with the lines expected for this file alone.
        folder.write(c.name, c.bytes);
        const ProgramRun run = runProgram(folder, QUIT);
        EXPECT_EQ(run.status, 0) << c.what;
        EXPECT_EQ(run.count(WARNING_SPOKEN), c.status == 1 ? 1 : 0) << c.what;
        std::vector<std::string> expected;
        for (const auto& line : c.expected) {
            if (line.find(": note: read as Shift JIS (CP932)") == std::string::npos) {
                expected.push_back(line);
            }
        }
        auto log = logLines(folder);
        ASSERT_FALSE(log.empty()) << c.what;
        log.erase(log.begin());  // the heading with the time
        EXPECT_EQ(log, expected) << c.what;
    }
}

TEST(StartupCheck, AFifoOrEndlessQuestionFileNeitherHangsNorFillsMemory) {
    const test_support::ScratchDirectory folder("ravik-startup");
    copyShippedData(folder);
    // mkfifo and create_symlink both fail when the name is taken, so the shipped files have to go
    // first.
    std::filesystem::remove("RAVIKa01.MON");
    ASSERT_EQ(::mkfifo("RAVIKa01.MON", 0600), 0);
    std::filesystem::remove("RAVIKk01.MON");
    std::filesystem::create_symlink("/dev/zero", "RAVIKk01.MON");
    // The keys open the alphabet and the kana challenge, so the two odd files are met twice: by
    // the check at the start and by the challenge that wants to load them.
    const ProgramRun run = runProgram(folder, "key 2\nkey 3\n" + QUIT);
    EXPECT_NE(run.status, 124) << "timed out";
    const auto log = logLines(folder);
    EXPECT_NE(std::find(log.begin(), log.end(), "RAVIKa01.MON: error: is not a regular file and is not read"),
              log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "RAVIKk01.MON: error: is not a regular file and is not read"),
              log.end());
}

TEST(StartupCheck, FindingsThatCannotBeLoggedGoToStandardError) {
    const test_support::ScratchDirectory folder("ravik-startup");
    copyShippedData(folder);
    folder.write("RAVIKa02.MON", "title\n150\n5\nZZ\n");
    // Opening a directory for writing fails for every user, root included, which a file without
    // write permission would not guarantee.
    std::filesystem::create_directory("ravik.log");  // stands for any log that cannot be written
    const ProgramRun run = runProgram(folder, QUIT);
    EXPECT_EQ(run.count(WARNING_SPOKEN), 1);
    EXPECT_NE(run.errors.find(
                  "ravik: ravik.log: Is a directory; what the start-up check found follows here instead\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("RAVIKa02.MON:4: error: \"ZZ\" cannot be answered"), std::string::npos)
        << run.errors;

    // A clean check that cannot be logged says nothing.
    folder.write("RAVIKa02.MON", folder.read("RAVIKa01.MON").value());
    EXPECT_EQ(runProgram(folder, QUIT).errors, "");
}

/// The shipped data without the first level of any challenge: findings that neither warn nor
/// stop a lesson (the challenge says so itself when it is chosen).
void removeFirstLevels() {
    // Works in the current directory, so the caller has to be in the copied data folder already.
    // The result is three errors, one for each name.
    for (const char* name : {"RAVIKa01.MON", "RAVIKk01.MON", "RAVIKo01.MON"}) {
        std::filesystem::remove(name);
    }
}

const std::string NO_FIRST_LEVEL =
    "RAVIKa01.MON: error: is missing: the alphabet challenge has no first level";

TEST(StartupCheck, OnAFullDiskEveryFindingIsOnStandardErrorAndNoEmptyLogIsLeft) {
    for (const bool clean : {true, false}) {
        SCOPED_TRACE(clean ? "the shipped data" : "no first levels");
        // A small file system of its own can be filled in a moment without touching the real disk.
        fault_injection::TmpfsMount mount("size=256k");
        if (!mount.mounted()) {
            GTEST_SKIP() << "a full disk needs a tmpfs of its own, and mounting one failed: "
                         << mount.error();
        }
        test_support::ScratchDirectory script("ravik-startup");
        // Making the ScratchDirectory changed the current directory to it. The path is kept to
        // copy from, to hold the script and the error output, and to return to at the end.
        const std::filesystem::path scratch = std::filesystem::current_path();
        copyShippedData(script);
        for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
            std::filesystem::copy_file(entry.path(), mount.path() / entry.path().filename());
        }
        std::filesystem::current_path(mount.path());
        if (!clean) {
            removeFirstLevels();
        }
        {
            std::ofstream filler("filler", std::ios::binary);
            const std::string block(4096, 'x');
            // flush sends each block out at once, so the loop ends at the first block that finds
            // no room. Without it a failure could stay hidden in the stream's buffer.
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        script.write("script.txt", QUIT);
        // The program runs on the full disk, but its script and its error output are in the
        // scratch directory, since nothing more could be written beside the data.
        const test_support::CommandOutput run = test_support::runCommand(
            "env -u LANGUAGE LC_ALL=C timeout 20 '" RAVIK_HEADLESS_PATH "' '" +
            (scratch / "script.txt").string() + "' 2>'" + (scratch / "errors.txt").string() + "' >/dev/null");
        const std::string errors = script.read("errors.txt").value_or("");
        EXPECT_EQ(run.status, 0) << errors;
        // Creating a file can succeed where writing to it fails, so a log that got no content has
        // to be removed again.
        EXPECT_FALSE(std::filesystem::exists("ravik.log")) << "a log with nothing in it";
        if (clean) {
            EXPECT_EQ(errors, "");
        } else {
            EXPECT_EQ(
                errors,
                "ravik: ravik.log: No space left on device; what the start-up check found follows here "
                "instead\n"
                "ravik: " +
                    NO_FIRST_LEVEL +
                    "\n"
                    "ravik: RAVIKk01.MON: error: is missing: the kana challenge has no first level\n"
                    "ravik: RAVIKo01.MON: error: is missing: the other keys challenge has no first level\n"
                    "ravik: errors that stop a learner: 3, warnings: 0\n");
        }
        // Leaves the mount before it goes out of scope at the end of the round, because a file
        // system that is someone's current directory is busy and cannot be unmounted normally.
        std::filesystem::current_path(scratch);
    }
}

TEST(StartupCheck, ALogThatTakesOnlyPartOfACheckKeepsWhatItHadAndTheCheckIsOnStandardError) {
    // A file-size limit lets the first bytes of the check through and refuses the rest.
    if (std::system("command -v prlimit >/dev/null") != 0) {
        GTEST_SKIP() << "prlimit is not installed (Debian package util-linux)";
    }
    const test_support::ScratchDirectory folder("ravik-startup");
    copyShippedData(folder);
    removeFirstLevels();
    // 23 bytes of heading, 1000 dashes and a newline make 1024 bytes. The limit below is 40 more,
    // 1064, so the new check begins to fit but cannot be finished.
    const std::string earlier = "== an earlier check ==\n" + std::string(1000, '-') + "\n";
    folder.write("ravik.log", earlier);
    folder.write("script.txt", QUIT);
    // Standard error is sent to the captured output before standard output is thrown away; the
    // other way round both would be lost. It travels through a pipe, so the limit on file sizes
    // does not touch it.
    const test_support::CommandOutput run = test_support::runCommand(
        "env -u LANGUAGE LC_ALL=C timeout 20 prlimit --fsize=" + std::to_string(earlier.size() + 40) +
        " '" RAVIK_HEADLESS_PATH "' script.txt 2>&1 >/dev/null");
    // Passing the limit raises SIGXFSZ, which by default kills the process, so status 0 shows that
    // the program outlives it.
    EXPECT_EQ(run.status, 0) << run.out;
    // The part of the new check that did fit is taken back, down to the last byte of the earlier
    // log.
    EXPECT_EQ(folder.read("ravik.log"), earlier);
    EXPECT_TRUE(
        run.out.starts_with("ravik: ravik.log: File too large; what the start-up check found follows"))
        << run.out;
    EXPECT_NE(run.out.find("ravik: " + NO_FIRST_LEVEL + "\n"), std::string::npos) << run.out;
}

TEST(StartupCheck, FindingsThatDoNotStopALessonAreLoggedOnly) {
    const test_support::ScratchDirectory folder("ravik-startup");
    copyShippedData(folder);
    removeFirstLevels();
    const ProgramRun run = runProgram(folder, QUIT);
    // The log could be written, so not even the totals appear here, although the findings are
    // errors.
    EXPECT_EQ(run.errors, "");
    const auto log = logLines(folder);
    EXPECT_NE(std::find(log.begin(), log.end(), NO_FIRST_LEVEL), log.end());
}

TEST(LessonLog, MovesAFullLogAsideAndNeverFollowsALink) {
    const test_support::ScratchDirectory folder("ravik-log");
    // One byte under the limit, so the log still counts as not full. The size is looked at before
    // the append: two more bytes take it to the limit plus one, and only the next append moves it
    // aside and starts a new log with "b\n".
    folder.write("ravik.log", std::string(LESSON_LOG_MAX_BYTES - 1, 'x'));
    ASSERT_TRUE(test_support::succeeded(appendLessonLog(".", "a\n")));
    EXPECT_EQ(folder.read("ravik.log")->size(), LESSON_LOG_MAX_BYTES + 1);
    EXPECT_FALSE(folder.read("ravik.log.old"));
    ASSERT_TRUE(test_support::succeeded(appendLessonLog(".", "b\n")));
    EXPECT_EQ(folder.read("ravik.log"), "b\n");
    EXPECT_EQ(folder.read("ravik.log.old")->size(), LESSON_LOG_MAX_BYTES + 1);

    std::filesystem::remove("ravik.log");
    folder.write("target", "kept");
    std::filesystem::create_symlink("target", "ravik.log");
    const auto refused = appendLessonLog(".", "c\n");
    ASSERT_FALSE(refused);
    // ELOOP is what open reports for a link when it is told not to follow one. The file behind the
    // link keeps its content.
    EXPECT_EQ(refused.failure().errorNumber, ELOOP);
    EXPECT_EQ(folder.read("target"), "kept");
}
