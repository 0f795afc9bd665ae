// The journal of a finished challenge, completed at the next start: whatever of it reached the
// files, level and history agree afterwards and the record is there exactly once.

#include "learners/result_journal.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "learners/history.h"
#include "learners/level_file.h"
#include "tests/support/result_assertions.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/synthetic_history.h"

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::ScratchDirectory;
using test_support::writeFile;

// Builds the journal entry for a pass at the given level. The record keeps the level that was
// played and the entry carries the next one, so passAt(3, ...) has record.level 3 and level 4.
// Fields not set here come from the synthetic record.
learners::PendingResult passAt(int level, std::int64_t time) {
    learners::PendingResult pending;
    pending.levelFile = learners::levelFileName(KIND_ALPHABET);
    pending.level = static_cast<std::int16_t>(level + 1);
    pending.record = test_support::syntheticHistory(1).front();
    pending.record.kind = KIND_ALPHABET;
    pending.record.level = level;
    pending.record.time = time;
    pending.record.outcome = learners::Outcome::PASS;
    return pending;
}

TEST(ResultJournal, CompletesWhateverOfTheResultIsMissingAndNothingTwice) {
    // What had reached the files before the next start. The journal is present in each case;
    // RECORD_TOO has the record in the history but still the old level, and BOTH has the new level
    // as well.
    enum class Reached { JOURNAL_ONLY, RECORD_TOO, RECORD_AND_A_LATER_ONE, BOTH };
    for (const Reached reached :
         {Reached::JOURNAL_ONLY, Reached::RECORD_TOO, Reached::RECORD_AND_A_LATER_ONE, Reached::BOTH}) {
        SCOPED_TRACE(static_cast<int>(reached));
        // A new directory for each case: the record counts below hold only if the history starts
        // out empty.
        ScratchDirectory directory;
        const auto pending = passAt(3, 1'797'750'605);
        // With BOTH the file already says 4 and must still say 4 afterwards, so completing has to
        // set the journal's level; adding one would give 5.
        writeFile("ravika.lvl", reached == Reached::BOTH ? "4" : "3");
        ASSERT_TRUE(test_support::succeeded(learners::writeJournal(".", pending)));
        if (reached != Reached::JOURNAL_ONLY) {
            ASSERT_TRUE(
                test_support::succeeded(learners::appendRecord(learners::HISTORY_FILE_NAME, pending.record)));
        }
        if (reached == Reached::RECORD_AND_A_LATER_ONE) {
            // The level could not be written in that run, which went on to another challenge.
            auto later = pending.record;
            // A different time and outcome make this a separate record, and it now stands last.
            // Looking for the pending record only at the end of the history would miss it and
            // append it again, giving three records instead of two.
            later.time += 600;
            later.outcome = learners::Outcome::ABORT;
            ASSERT_TRUE(test_support::succeeded(learners::appendRecord(learners::HISTORY_FILE_NAME, later)));
        }

        const auto recovery = learners::completeJournal(".");
        EXPECT_TRUE(recovery.found);
        EXPECT_TRUE(recovery.completed) << recovery.error;
        EXPECT_EQ(recovery.appendedRecord, reached == Reached::JOURNAL_ONLY);
        EXPECT_EQ(readFile("ravika.lvl"), "4");
        const auto history = learners::readHistory(learners::HISTORY_FILE_NAME);
        ASSERT_EQ(history.records.size(), reached == Reached::RECORD_AND_A_LATER_ONE ? 2u : 1u);
        EXPECT_EQ(history.records.front(), pending.record);
        EXPECT_FALSE(fs::exists(learners::RESULT_JOURNAL_NAME));
        // A second start finds nothing more to do.
        EXPECT_FALSE(learners::completeJournal(".").found);
    }
}

TEST(ResultJournal, AJournalThatIsNotWholeIsRemovedAndChangesNothing) {
    // In turn: an empty file, a level with no record line, a level that is not a number, and a
    // file name that is not a level file's.
    for (const std::string text : {"", "ravika.lvl 4\n", "ravika.lvl x\n{}\n", "notes.txt 4\n{}\n"}) {
        SCOPED_TRACE(text);
        ScratchDirectory directory;
        writeFile("ravika.lvl", "3");
        writeFile(learners::RESULT_JOURNAL_NAME, text);
        const auto recovery = learners::completeJournal(".");
        // Discarding a broken journal counts as completed, so it leaves no error behind for the
        // next start.
        EXPECT_TRUE(recovery.completed) << recovery.error;
        EXPECT_EQ(readFile("ravika.lvl"), "3");
        EXPECT_FALSE(fs::exists(learners::HISTORY_FILE_NAME));
        EXPECT_FALSE(fs::exists(learners::RESULT_JOURNAL_NAME));
    }
    // A well-formed one round-trips.
    const auto pending = passAt(7, 1'797'750'605);
    // Goes through the text alone, with no file involved; the level comes back as 8 because passAt
    // adds one to 7.
    const auto parsed = learners::parseJournal(learners::journalText(pending));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->levelFile, pending.levelFile);
    EXPECT_EQ(parsed->level, 8);
    EXPECT_EQ(parsed->record, pending.record);
}

TEST(ResultJournal, AJournalThatCannotBeWrittenSaysWhereAndWhy) {
    const ScratchDirectory directory;
    const auto refused = learners::writeJournal("missing", passAt(3, 1'797'750'605));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().errorNumber, ENOENT);
    // Only the path and the lead-in are compared; the reason after the colon is left open, and the
    // error number above pins the cause.
    EXPECT_TRUE(refused.failure().message.starts_with("cannot write missing/.pending-result: "))
        << refused.failure().message;
    // The failed write must not have created the directory either.
    EXPECT_FALSE(fs::exists("missing"));
}

}  // namespace
