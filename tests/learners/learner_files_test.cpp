// Learners' names and folders: which names are refused, the first learner taking over the data
// folder's progress (also after an interrupted move), and the stale temporaries of the level
// writer.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "learners/file_lock.h"
#include "learners/learner_folders.h"
#include "learners/learner_name.h"
#include "learners/level_file.h"
#include "learners/stale_temporaries.h"
#include "tests/support/result_assertions.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using learners::NameProblem;
using test_support::ScratchDirectory;

TEST(LearnerName, RefusesWhatIsNotOneSafeSpokenFolderName) {
    // The table also fixes which problem is reported when several apply. "../x" is a separator
    // problem before it is one of dots, and a lone space is a surrounding space, not an empty
    // name. The limit of 20 counts characters, not bytes: the twenty kana that pass take 60 bytes
    // in UTF-8.
    const struct {
        // A std::string, because one name holds a NUL byte. Built without its length of 5 it would
        // end at that byte and be the valid name "nul".
        std::string name;
        NameProblem problem;
    } cases[] = {
        {"taro", NameProblem::NONE},
        {"たろう", NameProblem::NONE},
        {"ﾀﾛｳ 2", NameProblem::NONE},
        {"山田 花子", NameProblem::NONE},
        {"a.b", NameProblem::NONE},
        {std::string(20, 'x'), NameProblem::NONE},
        {"あいうえおかきくけこさしすせそたちつてと", NameProblem::NONE},
        {"", NameProblem::EMPTY},
        {std::string(21, 'x'), NameProblem::TOO_LONG},
        {"あいうえおかきくけこさしすせそたちつてとな", NameProblem::TOO_LONG},
        {"../x", NameProblem::PATH_SEPARATOR},
        {"a/b", NameProblem::PATH_SEPARATOR},
        {"a\\b", NameProblem::PATH_SEPARATOR},
        {"..", NameProblem::DOTS},
        {".", NameProblem::DOTS},
        {".hidden", NameProblem::DOTS},
        {"a..b", NameProblem::DOTS},
        {"tab\there", NameProblem::CONTROL_CHARACTER},
        {"new\nline", NameProblem::CONTROL_CHARACTER},
        {std::string("nul\0x", 5), NameProblem::CONTROL_CHARACTER},
        {"del\x7f", NameProblem::CONTROL_CHARACTER},
        {"\xff\xfe", NameProblem::NOT_UTF8},
        {"\xe3\x81", NameProblem::NOT_UTF8},
        {"\xc2\x85", NameProblem::NOT_SHIFT_JIS},  // U+0085, a C1 control
        {"😀", NameProblem::NOT_SHIFT_JIS},
        {" ", NameProblem::SURROUNDING_SPACE},
        {" taro", NameProblem::SURROUNDING_SPACE},
        {"taro ", NameProblem::SURROUNDING_SPACE},
        {"\u3000はなこ", NameProblem::SURROUNDING_SPACE},
        {"はなこ\u3000", NameProblem::SURROUNDING_SPACE},
        {"山田\u3000花子", NameProblem::NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(learners::checkLearnerName(c.name), c.problem) << c.name;
    }
}

class LearnerFolders : public ::testing::Test {
  protected:
    // Made anew for each test. The tests write through it but call the learners' functions with
    // "." and relative paths, so they rely on it being the working directory.
    ScratchDirectory directory;
};

TEST_F(LearnerFolders, FirstLearnerTakesOverTheDataFoldersProgressAndLaterOnesStartAfresh) {
    directory.write("ravika.lvl", "3");
    directory.write("ravikk.lvl", "2");
    directory.write("history.jsonl", "{}\n");
    directory.write("RAVIKa01.MON", "title\n");

    const auto taro = learners::openLearner(".", "taro");
    ASSERT_TRUE(test_support::succeeded(taro));
    EXPECT_TRUE(taro->migrated);
    // Paths compare element by element without being normalised, so the leading "./" is part of
    // what is expected.
    EXPECT_EQ(taro->folder, fs::path("./learners/taro"));
    EXPECT_EQ(directory.read("learners/taro/ravika.lvl"), "3");
    EXPECT_EQ(directory.read("learners/taro/ravikk.lvl"), "2");
    EXPECT_EQ(directory.read("learners/taro/history.jsonl"), "{}\n");
    EXPECT_FALSE(fs::exists("ravika.lvl"));
    EXPECT_FALSE(fs::exists("history.jsonl"));
    // The lessons stay shared.
    EXPECT_TRUE(fs::exists("RAVIKa01.MON"));

    // Opening again moves nothing, and a level file that appeared since stays where it is.
    directory.write("raviko.lvl", "5");
    EXPECT_FALSE(learners::openLearner(".", "taro").value().migrated);
    // A second learner finds taro already there, so the stray raviko.lvl is not taken over,
    // although it looks just like progress waiting for a first learner.
    const auto hanako = learners::openLearner(".", "はなこ");
    ASSERT_TRUE(test_support::succeeded(hanako));
    EXPECT_FALSE(hanako->migrated);
    EXPECT_TRUE(fs::is_directory(hanako->folder));
    EXPECT_TRUE(fs::is_empty(hanako->folder));
    EXPECT_EQ(directory.read("raviko.lvl"), "5");
    EXPECT_EQ(learners::listLearners("."), (std::vector<std::string>{"taro", "はなこ"}));
}

TEST_F(LearnerFolders, FirstLearnerOfAnEmptyDataFolderGetsAnEmptyFolder) {
    const auto first = learners::openLearner(".", "taro");
    ASSERT_TRUE(test_support::succeeded(first));
    // With nothing to move, even a first learner does not count as migrated, though the folder is
    // made all the same.
    EXPECT_FALSE(first->migrated);
    EXPECT_TRUE(fs::is_empty(first->folder));
    EXPECT_TRUE(learners::readLevelFile(first->folder / "ravika.lvl").missing);
}

TEST_F(LearnerFolders, InterruptedMoveIsFinishedForItsLearnerBeforeAnythingElse) {
    // Killed after moving one file into the staging folder: the others are still outside.
    fs::create_directories("learners/.migrating-taro");
    directory.write("learners/.migrating-taro/ravika.lvl", "4");
    directory.write("ravikk.lvl", "6");
    // The staging folder's name starts with a dot, which no learner's name may, so a half-finished
    // move never shows up as a learner.
    EXPECT_TRUE(learners::listLearners(".").empty());

    // Opening anyone completes taro's move first: ravikk.lvl joins ravika.lvl and the staging
    // folder becomes taro's own. Without that step hanako would seem to be the first learner and
    // could be given taro's remaining file.
    const auto hanako = learners::openLearner(".", "hanako");
    ASSERT_TRUE(test_support::succeeded(hanako));
    EXPECT_FALSE(hanako->migrated);
    EXPECT_TRUE(fs::is_empty(hanako->folder));
    EXPECT_EQ(directory.read("learners/taro/ravika.lvl"), "4");
    EXPECT_EQ(directory.read("learners/taro/ravikk.lvl"), "6");
    EXPECT_FALSE(fs::exists("learners/.migrating-taro"));
    // taro is listed without having been opened here, because the finished move made the folder.
    EXPECT_EQ(learners::listLearners("."), (std::vector<std::string>{"hanako", "taro"}));
}

TEST_F(LearnerFolders, AFolderThatCannotBeMadeOrProgressInUseIsToldApart) {
    // A file where the learners' folder should be, and a link there that is not followed.
    directory.write("learners", "");
    const auto blocked = learners::openLearner(".", "taro");
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.failure().cause, learners::OpenFailed::FAILED);
    EXPECT_NE(blocked.failure().errorNumber, 0);
    // The message has to come from the same error number, so that what is reported and what is
    // tested cannot drift apart.
    EXPECT_EQ(blocked.failure().message, std::strerror(blocked.failure().errorNumber));
    fs::remove("learners");
    fs::create_directory("elsewhere");
    fs::create_directory_symlink("elsewhere", "learners");
    const auto linked = learners::openLearner(".", "taro");
    ASSERT_FALSE(linked);
    // ELOOP is the error for a symbolic link where none may be followed. The empty folder checked
    // next shows that nothing was made through the link.
    EXPECT_EQ(linked.failure().errorNumber, ELOOP);
    EXPECT_TRUE(fs::is_empty("elsewhere"));
    // Removes the link itself, not the folder it points to.
    fs::remove("learners");

    // Another program plays on the data folder's own progress: it is not taken from under it.
    directory.write("ravika.lvl", "3");
    // The lock is held by this same process, so the test needs a kind of lock that also conflicts
    // between two opens in one process. flock does that; fcntl's process-owned locks would let the
    // second one through. The result must stay in scope until openLearner has been tried.
    const auto held = learners::FileLock::lock(learners::LEARNER_LOCK_NAME, false);
    ASSERT_TRUE(test_support::succeeded(held));
    const auto inUse = learners::openLearner(".", "taro");
    ASSERT_FALSE(inUse);
    EXPECT_EQ(inUse.failure().cause, learners::OpenFailed::IN_USE);
    EXPECT_EQ(directory.read("ravika.lvl"), "3");
}

TEST_F(LearnerFolders, OnlyFoldersWithValidNamesAreLearners) {
    fs::create_directories("learners/taro");
    fs::create_directories("learners/.migrating-x");
    // Twenty-five characters, over the limit of 20 that checkLearnerName sets.
    fs::create_directories("learners/" + std::string(25, 'y'));
    // The name itself would pass, since a single dot inside is allowed. It is left out because it
    // is a file.
    directory.write("learners/notes.txt", "");
    // Leads to a real folder under a valid name, so only a check that does not follow links keeps
    // it out.
    fs::create_directory_symlink("/tmp", "learners/link");
    EXPECT_EQ(learners::listLearners("."), std::vector<std::string>{"taro"});
}

TEST_F(LearnerFolders, ASecondNameThatShiftJisCannotTellApartIsFound) {
    // Pairs with one form in Shift JIS: wave dash and full-width tilde, minus signs, double bars.
    const std::pair<const char*, const char*> pairs[] = {
        {"ゆき\u301C", "ゆき\uFF5E"}, {"a\u2212b", "a\uFF0Db"}, {"\u2016x", "\u2225x"}};
    for (const auto& [first, second] : pairs) {
        SCOPED_TRACE(second);
        // Each pair starts without learners, or a name from the pair before could be found
        // instead.
        std::filesystem::remove_all("learners");
        ASSERT_TRUE(test_support::succeeded(learners::openLearner(".", first)));
        // The answer is the name of the learner already there, as it was first written, not the
        // one asked about.
        EXPECT_EQ(learners::learnerNamedAlike(".", second), std::optional<std::string>(first));
        // The learner itself, and a name that differs in Shift JIS too, are no such pair.
        EXPECT_EQ(learners::learnerNamedAlike(".", first), std::nullopt);
        EXPECT_EQ(learners::learnerNamedAlike(".", "ゆき"), std::nullopt);
    }
}

TEST(LevelTemporaries, OnlyTheWritersOwnPatternIsRecognised) {
    // The accepted form is a known file name, two groups of digits and ".tmp". The first group is
    // the writer's process id, as the next test uses it.
    for (const char* name : {"ravikk.lvl.123.0.tmp", "ravika.lvl.1.99.tmp", "raviko.lvl.4194304.7.tmp",
                             ".pending-result.12.34.tmp"}) {
        EXPECT_TRUE(learners::isLevelTemporaryName(name)) << name;
    }
    // Each name breaks the form in one place, such as an unknown level file, a missing, empty or
    // extra number, a letter among the digits, or a difference in case. A looser match could
    // delete a file that is not the writer's.
    for (const char* name :
         {"ravikx.lvl.1.0.tmp", "ravikk.lvl.1.tmp", "ravikk.lvl..0.tmp", "ravikk.lvl.1.0.tmp~",
          "ravikk.lvl.a.0.tmp", "ravikk.lvl.1.0.TMP", "notes.tmp", "ravikk.lvl", "ravikk.lvl.1.0.0.tmp",
          "Ravikk.lvl.1.0.tmp", ".pending-result", ".pending-result.1.tmp", "history.jsonl.1.2.tmp"}) {
        EXPECT_FALSE(learners::isLevelTemporaryName(name)) << name;
    }
}

TEST(LevelTemporaries, StaleOnesGoButALiveWritersAndEverythingElseStay) {
    ScratchDirectory directory;
    // A process that has ended: its pid is free.
    const pid_t gone = ::fork();
    // The child leaves by _exit, so it neither runs the rest of the test nor the parent's exit
    // handlers. Waiting for it matters too: until it is reaped, an ended process still holds its
    // pid and would look alive.
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::string ended = "ravikk.lvl." + std::to_string(gone) + ".0.tmp";
    // Expected to go although this process is running and the file is new. The cleaning therefore
    // belongs before the program's own first level write; called during one, it could remove the
    // temporary in use.
    const std::string mine = "ravika.lvl." + std::to_string(::getpid()) + ".3.tmp";
    const std::string live = "raviko.lvl.1.0.tmp";  // init is always running
    // A running process with the right pid is not enough, since pids are used again. After five
    // minutes the file counts as left behind.
    const std::string liveButOld = "raviko.lvl.1.1.tmp";
    for (const auto& name : {ended, mine, live, liveButOld}) {
        directory.write(name, "5");
    }
    const auto old = fs::last_write_time(liveButOld) - std::chrono::minutes(5);
    // Set after the files are written, because writing would make the time new again.
    fs::last_write_time(liveButOld, old);
    directory.write("notes.tmp", "keep");
    // This folder and the link below have names that fit the pattern, and the link even carries
    // the ended process's pid. Both must stay, since only regular files are removed.
    fs::create_directory("ravikk.lvl.1.5.tmp");
    fs::create_symlink("/etc/hostname", "ravikk.lvl." + std::to_string(gone) + ".9.tmp");
    fs::create_directories("learners/taro");
    directory.write("learners/taro/" + ended, "5");

    // The three are the ended process's file, this process's own and the old one under pid 1.
    EXPECT_EQ(learners::removeStaleLevelTemporaries("."), 3);
    EXPECT_FALSE(fs::exists(ended));
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_FALSE(fs::exists(liveButOld));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists("notes.tmp"));
    EXPECT_TRUE(fs::is_directory("ravikk.lvl.1.5.tmp"));
    // is_symlink looks at the link itself, so the check holds whether or not its target exists on
    // this machine.
    EXPECT_TRUE(fs::is_symlink("ravikk.lvl." + std::to_string(gone) + ".9.tmp"));
    EXPECT_TRUE(fs::exists("learners/taro/" + ended)) << "only the one folder is cleaned";
}

TEST(LevelFile, MissingUnreadableAndNumericFilesAreToldApart) {
    ScratchDirectory directory;
    EXPECT_TRUE(learners::readLevelFile("ravika.lvl").missing);
    directory.write("ravika.lvl", "0x0A");
    // The 0x prefix is read as hexadecimal, so 0x0A is level 10.
    EXPECT_EQ(learners::readLevelFile("ravika.lvl").level, 10);
    directory.write("ravika.lvl", "none");
    EXPECT_FALSE(learners::readLevelFile("ravika.lvl").missing);
    // A file without a number gives neither a level nor "missing", so a caller can tell a damaged
    // file from a learner who has not started.
    EXPECT_FALSE(learners::readLevelFile("ravika.lvl").level);
    fs::create_symlink("nowhere", "ravikk.lvl");
    EXPECT_FALSE(learners::readLevelFile("ravikk.lvl").missing)
        << "a dangling link is a file that cannot be read";
}

}  // namespace
