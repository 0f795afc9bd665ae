// One program per learner: a second program on the same progress is told so (spoken and on
// standard error) and ends or goes on without saving, as the learner chooses; two first starts
// at once neither split the data folder's progress nor lose it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "learners/file_lock.h"
#include "learners/history.h"
#include "learners/learner_folders.h"
#include "learners/result_journal.h"
#include "scratch_directory.h"
#include "tests/support/command_output.h"
#include "tests/support/result_assertions.h"

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::writeFile;

// Twelve fixed answers stand between the menu key 2 and the closing ESC. They pass only while the
// shipped data asks level 1's questions in this order; if those questions change, this script has
// to follow.
const std::string PASS_ALPHABET_1 =
    "key 2\nkey S\nkey A\nkey K\nkey D\nkey F\nkey S\nkey D\nkey A\nkey L\nkey F\nkey ;\nkey J\nkey ESC\n";
// Ends the program from its menu with status 0. Used alone it plays no challenge, so a level or
// record found after such a run was not won in it.
const std::string GOODBYE = "key 5\nkey SPACE\n";

// Status stays -1 until a run fills it in. Spoken lines come from standard output and errors from
// a separate file, so the two can be checked apart.
struct ProgramRun {
    int status = -1;
    std::vector<std::string> spoken;
    std::string errors;
};

// The script and the error file go into the scratch folder given here, which keeps them out of the
// data folder under test. A program that blocks is ended by timeout after 20 s with status 124, so
// a hang shows up as a failed status check. The paths stand in single quotes for the shell and
// must not contain one themselves.
ProgramRun runProgram(const fs::path& scratch, const std::string& arguments, const std::string& script) {
    writeFile(scratch / "script.txt", script);
    const auto output = test_support::runCommand("timeout 20 '" RAVIK_HEADLESS_PATH "' " + arguments + " '" +
                                                 (scratch / "script.txt").string() + "' 2>'" +
                                                 (scratch / "errors.txt").string() + "'");
    return {output.status, output.spoken(), readFile(scratch / "errors.txt").value_or("")};
}

/// Another program holding the lock of a learner's progress, until this goes.
class OtherProgram {
  public:
    // Forks a child that takes the lock and reports through a pipe. The constructor returns after
    // reading that answer, so a program started next is sure to meet the lock already held.
    explicit OtherProgram(const fs::path& lockFile) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        child_ = ::fork();
        if (child_ == 0) {
            // Stays in scope across the pause, so the child holds the lock until it is killed.
            const auto lock = learners::FileLock::lock(lockFile, false);
            const char answer = lock ? 'y' : 'n';
            (void)::write(ready[1], &answer, 1);
            ::pause();
            ::_exit(0);
        }
        char answer = 0;
        ::close(ready[1]);
        // Blocks until the child has tried the lock. With the parent's write end closed first, a
        // child that dies without answering gives end of file, and the read returns 0 instead of
        // waiting forever.
        EXPECT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(answer, 'y') << "the other program could not take the lock";
    }
    // The child pauses without end, so it has to be killed. Waiting for it reaps it and makes sure
    // it is gone, and its lock with it, before the next statement of the test starts a program.
    ~OtherProgram() {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    // A copy would kill and wait for the same child a second time.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

  private:
    pid_t child_ = -1;
};

class OneProgramPerLearner : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_GT(data.copyShippedData(), 0); }
    ScratchDirectory outside{"ravik-outside"};
    ScratchDirectory data{"ravik-one-program"};
};

TEST_F(OneProgramPerLearner, TheSecondIsToldAndEndsOrGoesOnWithoutSaving) {
    const std::string inUse =
        "タロさんの記録は、いま別のラビックが使っているよ。やめるならエスケープ、保存しないで続けるならスペ"
        "ースを押してね";
    fs::create_directories("learners/taro");
    writeFile("learners/taro/ravika.lvl", "1");
    // What the other program is saving at this moment: not this program's to complete.
    writeFile("learners/taro/.pending-result", "being written");
    // Held to the end of the test, so both runs below meet the same lock.
    const OtherProgram other(fs::path("learners/taro") / learners::LEARNER_LOCK_NAME);

    // ESC: the program ends at once.
    const ProgramRun ended = runProgram(outside.path(), "--learner taro", "key ESC\n" + PASS_ALPHABET_1);
    EXPECT_EQ(ended.status, 0) << ended.errors;
    EXPECT_EQ(std::count(ended.spoken.begin(), ended.spoken.end(), inUse), 1);
    EXPECT_NE(ended.errors.find("is in use by another RAVIK program"), std::string::npos) << ended.errors;
    // The keys after ESC would have begun a challenge; that none was announced shows they were not
    // played.
    EXPECT_EQ(std::count(ended.spoken.begin(), ended.spoken.end(), "さあ、挑戦するよ"), 0);

    // Any other key says it again; the space bar goes on, and the level won is not saved.
    const ProgramRun unsaved =
        runProgram(outside.path(), "--learner taro", "key A\nkey SPACE\n" + PASS_ALPHABET_1 + GOODBYE);
    EXPECT_EQ(unsaved.status, 0) << unsaved.errors;
    // Once at the start and once more after key A, which is neither of the two choices.
    EXPECT_EQ(std::count(unsaved.spoken.begin(), unsaved.spoken.end(), inUse), 2);
    EXPECT_NE(std::find(unsaved.spoken.begin(), unsaved.spoken.end(), "保存しないで続けるよ"),
              unsaved.spoken.end());
    // The challenge really was passed, so the unchanged level below means that saving was held
    // back, not that nothing was won.
    EXPECT_NE(std::find(unsaved.spoken.begin(), unsaved.spoken.end(), "ｺﾞｳｶｸ"), unsaved.spoken.end());
    EXPECT_EQ(readFile("learners/taro/ravika.lvl"), "1");
    EXPECT_FALSE(fs::exists("learners/taro/history.jsonl"));
    EXPECT_EQ(readFile("learners/taro/.pending-result"), "being written");
}

TEST_F(OneProgramPerLearner, TheFirstLearnerDoesNotTakeOverProgressAnotherProgramPlaysOn) {
    writeFile("ravika.lvl", "4");
    {
        const OtherProgram other(learners::LEARNER_LOCK_NAME);  // playing without learners
        const ProgramRun run = runProgram(outside.path(), "--learner taro", PASS_ALPHABET_1 + GOODBYE);
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.errors.find("the data folder's progress is in use by another RAVIK program"),
                  std::string::npos)
            << run.errors;
        EXPECT_EQ(readFile("ravika.lvl"), "4");
        EXPECT_FALSE(fs::exists("learners/taro/ravika.lvl"));
    }
    // Once it has ended, the next start takes the progress over.
    const ProgramRun later = runProgram(outside.path(), "--learner taro", GOODBYE);
    EXPECT_EQ(later.status, 0) << later.errors;
    EXPECT_EQ(readFile("learners/taro/ravika.lvl"), "4");
    EXPECT_FALSE(fs::exists("ravika.lvl"));
}

TEST_F(OneProgramPerLearner, TwoFirstStartsAtOnceNeitherSplitNorLoseTheProgress) {
    // Each round: the data folder's own progress, and two programs started at the same moment
    // that both would take it over (the same name, or two names).
    for (const char* second : {"taro", "hanako"}) {
        // The outcome depends on how the two starts interleave, so each pair of names is tried ten
        // times, from a freshly laid out folder.
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(std::string("second learner ") + second + ", round " + std::to_string(round));
            fs::remove_all("learners");
            writeFile("ravika.lvl", "4");
            learners::ChallengeRecord record;
            record.time = 1'797'750'605;
            record.outcome = learners::Outcome::PASS;
            fs::remove("history.jsonl");
            ASSERT_TRUE(test_support::succeeded(learners::appendRecord("history.jsonl", record)));
            writeFile(outside.path() / "script.txt", GOODBYE);
            const std::string program = "timeout 20 '" RAVIK_HEADLESS_PATH "' --learner ";
            const std::string script = " '" + (outside.path() / "script.txt").string() + "' >/dev/null";
            // The shell starts both in the background and waits for them. A plain wait returns 0
            // whatever the programs returned, so the error files and the folders checked below
            // tell how they fared.
            const auto both = test_support::runCommand(
                "(" + program + "taro" + script + " 2>'" + (outside.path() / "1.txt").string() + "' & " +
                program + second + script + " 2>'" + (outside.path() / "2.txt").string() + "' & wait)");
            ASSERT_EQ(both.status, 0);
            const std::string errors = readFile(outside.path() / "1.txt").value_or("") +
                                       readFile(outside.path() / "2.txt").value_or("");
            EXPECT_EQ(errors.find("memory only"), std::string::npos) << errors;
            EXPECT_FALSE(fs::exists("ravika.lvl")) << "left in the data folder";
            EXPECT_FALSE(fs::exists("history.jsonl")) << "left in the data folder";
            int holders = 0;
            for (const auto& learner : learners::listLearners(".")) {
                const fs::path folder = fs::path("learners") / learner;
                if (fs::exists(folder / "ravika.lvl")) {
                    ++holders;
                    EXPECT_EQ(readFile(folder / "ravika.lvl"), "4");
                    // The round began with one record: 0 would mean it was lost, 2 that it was
                    // taken over twice.
                    EXPECT_EQ(learners::readHistory(folder / "history.jsonl").records.size(), 1u);
                }
            }
            // 0 holders would mean the progress is lost, 2 that both names received it.
            EXPECT_EQ(holders, 1);
            // A staging folder left behind would mean a take-over stopped halfway.
            for (const auto& entry : fs::directory_iterator("learners")) {
                EXPECT_FALSE(entry.path().filename().string().starts_with(".migrating-")) << entry.path();
            }
        }
    }
}

// The wave dash U+301C and the fullwidth tilde U+FF5E are different characters in Unicode, but
// both correspond to the same Shift_JIS code, 0x8160. The folder names therefore differ while the
// names look the same once converted.
TEST_F(OneProgramPerLearner, ASecondLearnerNamedAlikeInShiftJisIsRefused) {
    fs::create_directories("learners/ゆき\u301C");
    const ProgramRun run = runProgram(outside.path(), "--learner ゆき\uFF5E", GOODBYE);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errors.find("shown and spoken alike"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists("learners/ゆき\uFF5E"));
    // The learner who was there first can still start.
    EXPECT_EQ(runProgram(outside.path(), "--learner ゆき\u301C", GOODBYE).status, 0);
}

TEST_F(OneProgramPerLearner, AResultCutShortIsSavedAtTheNextStartAndThatIsTold) {
    fs::create_directories("learners/taro");
    writeFile("learners/taro/ravika.lvl", "3");
    // A pass at level 3 whose new level, 4, has reached the journal but neither the level file nor
    // the history. The next start has to bring both up to date and then remove the journal.
    learners::PendingResult pending;
    pending.levelFile = "ravika.lvl";
    pending.level = 4;
    pending.record.time = 1'797'750'605;
    pending.record.level = 3;
    pending.record.outcome = learners::Outcome::PASS;
    ASSERT_TRUE(test_support::succeeded(learners::writeJournal("learners/taro", pending)));

    const ProgramRun run = runProgram(outside.path(), "--learner taro", GOODBYE);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.errors.find("the last challenge's result, cut short while it was saved, is saved now"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(readFile("learners/taro/ravika.lvl"), "4");
    EXPECT_EQ(learners::readHistory("learners/taro/history.jsonl").records.size(), 1u);
    EXPECT_FALSE(fs::exists("learners/taro/.pending-result"));
}

TEST_F(OneProgramPerLearner, AHistoryThatIsNotAFileIsToldWhenTheProgressIsAskedFor) {
    fs::create_directory("history.jsonl");
    const ProgramRun run = runProgram(outside.path(), "", "key 6\nkey 6\n" + GOODBYE);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The whole text is compared: key 6 asks for the progress twice, yet the message may appear
    // once and nothing else beside it.
    EXPECT_EQ(run.errors,
              "ravik: ./history.jsonl is not a regular file (a folder, a FIFO, a device or a link): its "
              "history cannot be read\n");
}

TEST_F(OneProgramPerLearner, AStartWithoutALearnerFinishesAnInterruptedTakeOver) {
    // A take-over killed after the level file moved, before the history did.
    fs::create_directories("learners/.migrating-taro");
    writeFile("learners/.migrating-taro/ravika.lvl", "3");
    learners::ChallengeRecord record;
    record.time = 1'797'750'605;
    ASSERT_TRUE(test_support::succeeded(learners::appendRecord("history.jsonl", record)));

    const ProgramRun run = runProgram(outside.path(), "", "key 6\n" + GOODBYE);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(readFile("learners/taro/ravika.lvl"), "3");
    EXPECT_EQ(learners::readHistory("learners/taro/history.jsonl").records.size(), 1u);
    EXPECT_FALSE(fs::exists("history.jsonl"));
    EXPECT_FALSE(fs::exists("learners/.migrating-taro"));
    // Greeted by name although no learner was given on the command line.
    EXPECT_NE(std::find(run.spoken.begin(), run.spoken.end(), "タロさん、こんにちは"), run.spoken.end());
}

}  // namespace
