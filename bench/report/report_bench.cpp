// The wall time of `ravik-report --html` from start to exit with the HTML file written, the
// median of several runs of the real program:
//   report-10k-challenges-ms     one learner's history of 10,000 challenges (12 questions each)
//   report-100k-challenges-ms    one learner's history of 100,000 challenges
//   class-overview-100-learners-ms  a class of 100 learners of 300 challenges each: the overview
//                                page and every learner's part

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "learners/history.h"
#include "tests/support/synthetic_history.h"

namespace {

// Builds throwaway data folders of made-up histories, runs the real report program over each one
// as a child process, and prints median times and file sizes. A folder must hold its histories,
// one subfolder per learner under learners, before it is timed, and its report.html can be
// measured only afterwards, since the timed runs write it. A failed run travels back as a negative
// median, which main turns into exit code 1. The figures go to stdout only after the last run.
void writeHistory(const std::filesystem::path& learner, int challenges, unsigned seed) {
    std::filesystem::create_directories(learner);
    std::FILE* out = std::fopen((learner / learners::HISTORY_FILE_NAME).c_str(), "wb");
    for (const auto& record : test_support::syntheticHistory(challenges, seed)) {
        const std::string line = learners::toJsonLine(record);
        std::fwrite(line.data(), 1, line.size(), out);
    }
    std::fclose(out);
}

/// The median wall time of `runs` runs of ravik-report over the folder; negative when it failed.
double medianReportMs(const std::filesystem::path& folder, int runs) {
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            // Only the child's stdout is redirected, so the report's own output stays out of the
            // bench's figures. Nothing may wait in the stdout buffer at the fork: the child would
            // inherit a copy, and freopen would flush it a second time.
            std::freopen("/dev/null", "w", stdout);
            ::execl(RAVIK_REPORT, "ravik-report", "--data-folder", folder.c_str(), "--html",
                    (folder / "report.html").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const auto end = std::chrono::steady_clock::now();
        // A failed exec arrives here as exit code 127, and death by a signal fails the first test.
        // One bad run discards the times already taken.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "ravik-report failed: %d\n", status);
            return -1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // The middle of the sorted times, index 3 of 7 runs; runs must be at least 1.
    return times[times.size() / 2];
}

}  // namespace

int main() {
    char pattern[] = "/tmp/ravik-bench-report-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path root = pattern;

    const auto tenThousand = root / "10k";
    writeHistory(tenThousand / "learners" / "taro", 10'000, 20261220);
    const double tenMs = medianReportMs(tenThousand, 7);
    const auto historyBytes =
        std::filesystem::file_size(tenThousand / "learners/taro" / learners::HISTORY_FILE_NAME);
    const auto htmlBytes = std::filesystem::file_size(tenThousand / "report.html");

    const auto hundredThousand = root / "100k";
    writeHistory(hundredThousand / "learners" / "taro", 100'000, 20261221);
    const double hundredMs = medianReportMs(hundredThousand, 3);
    // The big history goes before the class is written, so the two never take up disk space
    // together.
    std::filesystem::remove_all(hundredThousand);

    const auto school = root / "class";
    for (int learner = 0; learner < 100; ++learner) {
        char name[16];
        // Names run from learner000 to learner099, ten characters and the terminator, and the
        // seeds from 1000 to 1099, one per learner.
        std::snprintf(name, sizeof name, "learner%03d", learner);
        writeHistory(school / "learners" / name, 300, 1000u + static_cast<unsigned>(learner));
    }
    const double classMs = medianReportMs(school, 5);
    const auto classBytes = std::filesystem::file_size(school / "report.html");
    std::filesystem::remove_all(root);
    // Tested after the root is removed, so this return leaves no folder behind.
    if (tenMs < 0 || hundredMs < 0 || classMs < 0) {
        return 1;
    }
    std::printf("report-10k-challenges-ms: %.0f\n", tenMs);
    std::printf("report-10k-challenges-history-kib: %ju\n", static_cast<std::uintmax_t>(historyBytes / 1024));
    std::printf("report-10k-challenges-html-kib: %ju\n", static_cast<std::uintmax_t>(htmlBytes / 1024));
    std::printf("report-100k-challenges-ms: %.0f\n", hundredMs);
    std::printf("class-overview-100-learners-ms: %.0f\n", classMs);
    std::printf("class-overview-100-learners-html-kib: %ju\n",
                static_cast<std::uintmax_t>(classBytes / 1024));
    return 0;
}
