// report-10k-challenges-ms: the wall time of `ravik-report --html` over one learner's history of
// 10,000 challenges (12 questions each), from start to exit with the HTML file written; the
// median of seven runs.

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

// Writes the history once, then times seven separate runs of the report program over it. Figures
// are printed only after every run has succeeded.
int main() {
    // mkdtemp replaces the six X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/ravik-bench-report-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const auto learner = folder / "learners" / "taro";
    std::filesystem::create_directories(learner);
    {
        std::FILE* out = std::fopen((learner / learners::HISTORY_FILE_NAME).c_str(), "wb");
        for (const auto& record : test_support::syntheticHistory(10'000)) {
            const std::string line = learners::toJsonLine(record);
            std::fwrite(line.data(), 1, line.size(), out);
        }
        // Closing flushes the buffered lines; before that, the size below and the child could see
        // a shorter file.
        std::fclose(out);
    }
    const auto historyBytes = std::filesystem::file_size(learner / learners::HISTORY_FILE_NAME);
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
        // The clock starts before fork, so process creation and program loading count towards the
        // time.
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        // The child either becomes the report program or leaves with 127. It uses _exit so that it
        // does not run the parent's exit handlers.
        if (child == 0) {
            std::freopen("/dev/null", "w", stdout);
            ::execl(RAVIK_REPORT, "ravik-report", "--data-folder", folder.c_str(), "--html",
                    (folder / "report.html").c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const auto end = std::chrono::steady_clock::now();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // This is the raw wait status, not the exit code: a program that could not be executed
            // shows as 32512, which is 127 times 256.
            std::fprintf(stderr, "ravik-report failed: %d\n", status);
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    // Each run is given the same output path, so this is the size after the last one.
    const auto htmlBytes = std::filesystem::file_size(folder / "report.html");
    // Index 7 / 2 = 3 is the fourth of the seven sorted times, the median.
    std::printf("report-10k-challenges-ms: %.0f\n", times[times.size() / 2]);
    // The division is between integers and rounds down: 2047 bytes print as 1.
    std::printf("report-10k-challenges-history-kib: %ju\n", static_cast<std::uintmax_t>(historyBytes / 1024));
    std::printf("report-10k-challenges-html-kib: %ju\n", static_cast<std::uintmax_t>(htmlBytes / 1024));
    std::filesystem::remove_all(folder);
    return 0;
}
