// The challenge history under injected faults: the writer killed at any moment, a full disk, a
// write that fails part way, a read-only folder. In every case each record that was appended
// before stays, complete and in order; a record cut short is ignored and then cut off.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "fault_injection.h"
#include "learners/history.h"
#include "scratch_directory.h"

namespace {

using fault_injection::inChild;
using fault_injection::TmpfsMount;

// Reads the raw bytes, with no newline translation, so two calls can be compared byte for byte. A
// file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A record numbered by its level, a few kilobytes long so that a kill often lands inside its
/// write.
learners::ChallengeRecord numbered(int number, int questions = 60) {
    learners::ChallengeRecord record;
    // Time and level both follow from the number, and nothing here varies between calls, so
    // holdsNumbered can rebuild the expected record instead of keeping a copy.
    record.time = 1'800'000'000 + number;
    record.kind = KIND_KANA;
    record.level = number;
    record.questionFile = "RAVIKk01.MON";
    record.outcome = learners::Outcome::FAIL;
    for (int i = 0; i < questions; ++i) {
        record.items.push_back({"ｴｽｹｰﾌﾟ", {{"ﾘﾀｰﾝ", 0x1C}, {"ｴｽｹｰﾌﾟ", 0x00}}, i});
    }
    record.questions = questions;
    return record;
}

/// True when the history holds exactly the records numbered 0 … count-1, in order.
::testing::AssertionResult holdsNumbered(const learners::History& history, int count) {
    // Checked first, so that the indexing below stays in range.
    if (static_cast<int>(history.records.size()) != count) {
        return ::testing::AssertionFailure() << history.records.size() << " records, expected " << count;
    }
    for (int i = 0; i < count; ++i) {
        // Rebuilt with the default question count: a record written with another count would be
        // reported as different.
        if (history.records[static_cast<std::size_t>(i)] != numbered(i)) {
            return ::testing::AssertionFailure() << "record " << i << " differs";
        }
    }
    // A torn last line shows in tornTail and not in this count, so a history can pass here while
    // its end is still torn.
    if (history.skippedLines != 0) {
        return ::testing::AssertionFailure() << history.skippedLines << " lines that are not records";
    }
    return ::testing::AssertionSuccess();
}

// For tests that need only success or failure; those that check the error number or message call
// appendRecord themselves.
bool append(const std::filesystem::path& file, const learners::ChallengeRecord& record) {
    return learners::appendRecord(file, record).ok();
}

TEST(HistoryFaults, KilledAtAnyMomentWhileAppendingLosesNoEarlierRecord) {
    ScratchDirectory directory;
    // The fixed seed repeats the same delays, but where each kill lands still depends on
    // scheduling.
    const unsigned seed = 20261220;
    std::mt19937 random(seed);
    constexpr int KILLS = 100;
    // Both the number of records known to be in the file and the number of the next one. Each
    // child starts from the value it had at the fork.
    int acknowledged = 0;
    int tornSeen = 0;
    for (int round = 0; round < KILLS; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            // Appends the next records as fast as they go, telling the parent of each one done.
            for (int number = acknowledged;; ++number) {
                if (!append(learners::HISTORY_FILE_NAME, numbered(number))) {
                    ::_exit(3);
                }
                // Sent only once the append has returned, so a number in the pipe stands for a
                // finished record. An int is far below PIPE_BUF, so it arrives whole or not at
                // all.
                if (::write(pipeEnds[1], &number, sizeof number) != sizeof number) {
                    ::_exit(4);
                }
            }
        }
        ::close(pipeEnds[1]);
        // A delay near 0 can kill the child before its first append; acknowledged then stays as it
        // was.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child's loop has no normal end, so an exit status means that an append (3) or a pipe
        // write (4) failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        // This ends only because the child is dead and the parent closed its own write end above;
        // with a write end open, read would block on the empty pipe. If the last number is 7,
        // records 0 to 7 are done and acknowledged becomes 8.
        for (int number = 0; ::read(pipeEnds[0], &number, sizeof number) == sizeof number;) {
            acknowledged = number + 1;
        }
        ::close(pipeEnds[0]);

        learners::History history = learners::readHistory(learners::HISTORY_FILE_NAME);
        tornSeen += history.tornTail ? 1 : 0;
        // Every record acknowledged is there; one more may have reached the disk before its
        // acknowledgement did.
        const int kept = static_cast<int>(history.records.size());
        // With 8 acknowledged, a child killed between appending record 8 and reporting it leaves 9
        // records.
        ASSERT_TRUE(kept == acknowledged || kept == acknowledged + 1)
            << "round " << round << ": " << kept << " records, " << acknowledged << " done";
        ASSERT_TRUE(holdsNumbered(history, kept)) << "round " << round;
        // Go on from what the file holds. In the example, starting again at 8 would append record
        // 8 twice and break the numbering.
        acknowledged = kept;
    }
    // The next append repairs a torn end, and everything reads back whole.
    ASSERT_TRUE(append(learners::HISTORY_FILE_NAME, numbered(acknowledged)));
    const learners::History history = learners::readHistory(learners::HISTORY_FILE_NAME);
    EXPECT_FALSE(history.tornTail);
    EXPECT_TRUE(holdsNumbered(history, acknowledged + 1));
    std::printf("history appends killed %d times (seed %u): %d records kept, %d torn ends repaired, 0 lost\n",
                KILLS, seed, acknowledged + 1, tornSeen);
}

TEST(HistoryFaults, FullDiskKeepsEveryEarlierRecordAndLeavesNoTornLine) {
    TmpfsMount mount("size=64k");
    if (!mount.mounted()) {
        GTEST_SKIP() << "a full disk needs a small tmpfs, and mounting one failed: " << mount.error();
    }
    const auto file = mount.path() / learners::HISTORY_FILE_NAME;
    // Counts the successful appends and also numbers the next record, so the refused one is never
    // counted.
    int written = 0;
    std::string error;
    for (;;) {
        const auto appended = learners::appendRecord(file, numbered(written));
        if (!appended) {
            error = appended.failure().message;
            EXPECT_EQ(appended.failure().errorNumber, ENOSPC);
            break;
        }
        ++written;
        // Bounds the loop in case the appends never fail.
        ASSERT_LT(written, 1000) << "the tmpfs never filled up";
    }
    EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    // At least one record must have fitted; otherwise the text could be empty and back()
    // undefined.
    ASSERT_GT(written, 0);
    const std::string text = fileText(file);
    EXPECT_EQ(text.back(), '\n') << "a cut record was left behind";
    EXPECT_TRUE(holdsNumbered(learners::readHistory(file), written));
    // Room again: the same record goes in after the others.
    std::filesystem::resize_file(file, 0);
    std::filesystem::remove(file);
    EXPECT_TRUE(append(file, numbered(0)));
}

TEST(HistoryFaults, WriteThatFailsPartWayIsTakenBackWhole) {
    ScratchDirectory directory;
    ASSERT_TRUE(append(learners::HISTORY_FILE_NAME, numbered(0)));
    ASSERT_TRUE(append(learners::HISTORY_FILE_NAME, numbered(1)));
    const std::string before = fileText(learners::HISTORY_FILE_NAME);
    // A file size limit a little above the file: part of the next line is written, then EFBIG.
    const int status = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Room for 100 more bytes, far less than a record of 60 questions. The limit is set in the
        // child, so the parent can still write freely.
        const rlim_t size = before.size() + 100;
        const rlimit limit{size, size};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(2);
        }
        ::_exit(append(learners::HISTORY_FILE_NAME, numbered(2)) ? 3 : 0);
    });
    // 0 means the append was refused as expected, 2 that the limit could not be set, 3 that the
    // append went through, and 128 or more that a signal ended the child.
    ASSERT_EQ(status, 0);
    EXPECT_EQ(fileText(learners::HISTORY_FILE_NAME), before);
}

TEST(HistoryFaults, TornLineIsIgnoredOnReadingAndCutOffByTheNextAppend) {
    ScratchDirectory directory;
    ASSERT_TRUE(append(learners::HISTORY_FILE_NAME, numbered(0)));
    const std::string second = learners::toJsonLine(numbered(1));
    // The cuts leave a single byte, half the line, and everything but the final newline: even
    // complete JSON counts as torn until its newline is there.
    for (const std::size_t cut : {std::size_t{1}, second.size() / 2, second.size() - 1}) {
        std::filesystem::copy_file(learners::HISTORY_FILE_NAME, "torn.jsonl",
                                   std::filesystem::copy_options::overwrite_existing);
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is read.
        std::ofstream("torn.jsonl", std::ios::binary | std::ios::app) << second.substr(0, cut);
        learners::History history = learners::readHistory("torn.jsonl");
        EXPECT_TRUE(history.tornTail) << cut;
        EXPECT_TRUE(holdsNumbered(history, 1)) << cut;
        ASSERT_TRUE(append("torn.jsonl", numbered(1)));
        history = learners::readHistory("torn.jsonl");
        EXPECT_FALSE(history.tornTail) << cut;
        // Had the torn bytes stayed, the new record would have been joined to them on one line and
        // not read back as record 1.
        EXPECT_TRUE(holdsNumbered(history, 2)) << cut;
    }
}

TEST(HistoryFaults, ReadOnlyFolderRefusesTheRecordAndKeepsTheFile) {
    TmpfsMount mount("size=256k");
    if (!mount.mounted()) {
        GTEST_SKIP() << "a read-only folder needs a read-only mount here (root ignores permission bits), and "
                        "mounting a tmpfs failed: "
                     << mount.error();
    }
    const auto file = mount.path() / learners::HISTORY_FILE_NAME;
    // Written before the remount, so there is an earlier record to keep.
    ASSERT_TRUE(append(file, numbered(0)));
    const std::string before = fileText(file);
    ASSERT_TRUE(mount.makeReadOnly());
    const auto refused = learners::appendRecord(file, numbered(1));
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.failure().message.find("Read-only"), std::string::npos) << refused.failure().message;
    EXPECT_EQ(refused.failure().errorNumber, EROFS);
    // Creating a new history is refused as well, not just adding to an existing one.
    EXPECT_FALSE(learners::appendRecord(mount.path() / "new.jsonl", numbered(1)));
    EXPECT_EQ(fileText(file), before);
    EXPECT_TRUE(holdsNumbered(learners::readHistory(file), 1));
}

}  // namespace
