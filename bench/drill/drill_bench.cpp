// adaptive-drill-ms: making one learner's practice drill from a history of 10,000 challenges
// (12 questions each) with the shipped lessons: the history read from its file, the confidence
// per key, the keys met in the levels reached and the twenty questions drawn; the median of
// seven runs, each from a new LevelStore as the program has at the menu.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/drill.h"
#include "app/level_store.h"
#include "bench/bench_figures.h"
#include "learners/history.h"
#include "tests/support/synthetic_history.h"

namespace fs = std::filesystem;

int main() {
    char pattern[] = "/tmp/ravik-bench-drill-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    for (const auto& entry : fs::directory_iterator(RAVIK_DATA_DIR)) {
        if (entry.path().extension() == ".MON") {
            fs::copy_file(entry.path(), folder / entry.path().filename());
        }
    }
    const fs::path learner = folder / "learners" / "taro";
    fs::create_directories(learner);
    {
        std::FILE* out = std::fopen((learner / learners::HISTORY_FILE_NAME).c_str(), "wb");
        for (const auto& record : test_support::syntheticHistory(10'000)) {
            const std::string line = learners::toJsonLine(record);
            std::fwrite(line.data(), 1, line.size(), out);
        }
        std::fclose(out);
    }
    for (const char* level : {"ravika.lvl", "ravikk.lvl", "raviko.lvl"}) {
        std::FILE* out = std::fopen((learner / level).c_str(), "wb");
        std::fputs("5", out);
        std::fclose(out);
    }
    if (::chdir(folder.c_str()) != 0) {
        std::perror("chdir");
        return 1;
    }
    std::vector<double> times;
    std::size_t questions = 0;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        LevelStore levels;
        levels.setFolder(learner);
        const auto plan = planDrill(learner / learners::HISTORY_FILE_NAME, levels, 20270102u + run);
        times.push_back(bench::milliseconds(std::chrono::steady_clock::now() - start));
        if (!plan) {
            std::fputs("ravik-bench-drill: no drill was made\n", stderr);
            return 1;
        }
        questions = plan->questions.size();
    }
    fs::remove_all(folder);
    std::printf("adaptive-drill-ms: %.1f\n", bench::median(times));
    std::printf("adaptive-drill-questions: %zu\n", questions);
    return 0;
}
