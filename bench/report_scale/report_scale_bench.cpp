// report-1m-challenges-s and report-1m-challenges-peak-mb: `ravik-report` (the terminal table)
// over one learner's history of 1,000,000 challenges (12 questions each, about 1 GB): the wall
// time from start to exit and the peak resident memory, the median of three runs.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "learners/history.h"
#include "tests/support/synthetic_history.h"

// Writes one learner's long history into a temporary folder, then runs the real report program
// over it three times as a child process, taking the wall time and the kernel's account of memory
// for each run. The history goes out line by line, so only the 10,000 base records are held in
// memory, not the full million. A failed run removes the folder and ends with exit code 1 before
// any figure is printed.
int main() {
    char pattern[] = "/tmp/ravik-bench-report-scale-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const auto learner = folder / "learners" / "taro";
    std::filesystem::create_directories(learner);
    {
        // A hundred passes over 10,000 made-up challenges, each pass later than the one before.
        const auto records = test_support::syntheticHistory(10'000);
        // The extra 600 keeps passes apart: with first and last times of 1000 and 5000 the span is
        // 4600, so the second pass starts at 5600, 600 after the first one ends.
        const std::int64_t span = records.back().time - records.front().time + 600;
        std::FILE* out = std::fopen((learner / learners::HISTORY_FILE_NAME).c_str(), "wb");
        for (int pass = 0; pass < 100; ++pass) {
            for (auto record : records) {
                record.time += pass * span;
                const std::string line = learners::toJsonLine(record);
                std::fwrite(line.data(), 1, line.size(), out);
            }
        }
        std::fclose(out);
    }
    std::vector<double> seconds;
    std::vector<long> peaks;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            ::execl(RAVIK_REPORT, "ravik-report", "--data-folder", folder.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        // wait4 fills this for the one child it reaps, so each run gets its own peak rather than
        // the largest so far.
        struct rusage usage {};
        ::wait4(child, &status, 0, &usage);
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "ravik-report failed: %d\n", status);
            std::filesystem::remove_all(folder);
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(end - start).count());
        peaks.push_back(usage.ru_maxrss);
    }
    std::sort(seconds.begin(), seconds.end());
    // Sorted apart from the times, so the two medians may come from different runs.
    std::sort(peaks.begin(), peaks.end());
    std::printf("report-1m-challenges-s: %.1f\n", seconds[1]);
    // Linux gives ru_maxrss in KiB, so 204800 prints as 200.
    std::printf("report-1m-challenges-peak-mb: %ld\n", peaks[1] / 1024);
    std::printf("report-1m-challenges-history-mb: %ju\n",
                static_cast<std::uintmax_t>(
                    std::filesystem::file_size(learner / learners::HISTORY_FILE_NAME) / (1024 * 1024)));
    std::filesystem::remove_all(folder);
    return 0;
}
