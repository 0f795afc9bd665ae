// Histories of any size: a record line far over the limit is skipped without being held, a long
// history is read with bounded memory, and ravik-report says (and fails) when a history cannot
// be read whole: a folder, a FIFO, or a line too long to be a record.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/sanitizer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "learners/history.h"
#include "scratch_directory.h"
#include "tests/support/sanitizer.h"
#include "tests/support/synthetic_history.h"

namespace {

namespace fs = std::filesystem;

struct ReportRun {
    int status = -1;
    std::string errors;
    long peakKib = 0;
};

ReportRun runReport(const fs::path& dataFolder, const fs::path& scratch) {
    const fs::path errors = scratch / "errors.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        std::freopen("/dev/null", "w", stdout);
        std::freopen(errors.c_str(), "w", stderr);
        ::execl(RAVIK_REPORT_PATH, "ravik-report", "--data-folder", dataFolder.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test_support::readFile(errors).value_or(""),
            usage.ru_maxrss};
}

/// A line of `bytes` bytes that starts like a record: a reader that holds it holds it whole.
std::string oversizedLine(std::size_t bytes) {
    std::string line = R"({"version":1,"kind":"alphabet","items":[")";
    line.append(bytes - line.size() - 4, 'x');
    return line + "\"]}\n";
}

class HistoryLimits : public ::testing::Test {
  protected:
    ScratchDirectory scratch{"ravik-history-limits"};
    fs::path data = scratch.path() / "data";
    fs::path history = data / learners::HISTORY_FILE_NAME;
    void SetUp() override { fs::create_directories(data); }
};

TEST_F(HistoryLimits, AnOversizedLineIsSkippedAndTheRecordsAroundItAreRead) {
    const auto records = test_support::syntheticHistory(3);
    {
        std::ofstream out(history, std::ios::binary);
        out << learners::toJsonLine(records[0]) << oversizedLine(learners::HISTORY_MAX_RECORD_BYTES + 2)
            << learners::toJsonLine(records[1]) << oversizedLine(64 << 20);
    }
    const auto read = learners::readHistory(history);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[1], records[1]);
    EXPECT_EQ(read.oversizedLines, 2);
    EXPECT_FALSE(read.tornTail);
    // From the end: the huge last line is passed over, and quickly.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(learners::readLastRecord(history), records[1]);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    const ReportRun run = runReport(data, scratch.path());
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("2 lines longer than a record may be are skipped"), std::string::npos)
        << run.errors;
}

TEST_F(HistoryLimits, AHundredThousandChallengesAndAHugeLineAreReadWithBoundedMemory) {
#ifdef RAVIK_UNDER_ASAN
    GTEST_SKIP() << "under AddressSanitizer the report's peak memory counts the sanitizer's shadow and "
                    "quarantine, not the program's; the ordinary build checks the bound";
#endif
    std::uintmax_t bytes = 0;
    {
        std::ofstream out(history, std::ios::binary);
        for (int pass = 0; pass < 10; ++pass) {
            for (auto record : test_support::syntheticHistory(10'000, 20261220 + pass)) {
                record.time += pass * 100'000'000LL;
                out << learners::toJsonLine(record);
            }
        }
        out << oversizedLine(64 << 20);
    }
    bytes = fs::file_size(history);
    const ReportRun run = runReport(data, scratch.path());
    EXPECT_EQ(run.status, 1) << run.errors;
    // The history is not held whole: under half of it at the peak (some 45 MB of 175 MB here;
    // reading it whole took 2.7 times the file).
    EXPECT_LT(static_cast<std::uintmax_t>(run.peakKib) * 1024, bytes / 2)
        << "peak " << run.peakKib / 1024 << " MB for a history of " << bytes / (1024 * 1024) << " MB";
}

TEST_F(HistoryLimits, AHistoryThatIsNotAFileIsToldAndTheReportFails) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        fs::remove_all(history);
        if (fifo) {
            ASSERT_EQ(::mkfifo(history.c_str(), 0666), 0);
        } else {
            fs::create_directory(history);
        }
        const ReportRun run = runReport(data, scratch.path());
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find("is not a regular file"), std::string::npos) << run.errors;
    }
    // No history at all is a learner who has not played yet: no message, success.
    fs::remove_all(history);
    const ReportRun none = runReport(data, scratch.path());
    EXPECT_EQ(none.status, 0) << none.errors;
    EXPECT_EQ(none.errors, "");
}

}  // namespace
