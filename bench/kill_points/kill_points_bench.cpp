// kill-points-with-loss: the real program killed before and after each file call of one
// challenge (the data folder's own progress, a learner's, and the first learner's take-over),
// and how many of those kill points lose a level or a record.

#include <cstdio>
#include <thread>

#include "bench/kill_points/kill_harness.h"

int main() {
    const kill_harness::Programs programs{RAVIK_HEADLESS, RAVIK_KILL_LIBRARY, RAVIK_SHIPPED_DATA};
    int points = 0;
    int lost = 0;
    const int parallel = static_cast<int>(std::max(1u, std::thread::hardware_concurrency() / 2));
    for (const auto scenario : {kill_harness::Scenario::DATA_FOLDER, kill_harness::Scenario::LEARNER,
                                kill_harness::Scenario::TAKE_OVER}) {
        const auto results = kill_harness::killEveryCall(programs, scenario, parallel);
        if (!results) {
            std::fprintf(stderr, "ravik-bench-kill-points: %s: %s\n", kill_harness::scenarioName(scenario),
                         results.failure().message.c_str());
            return 1;
        }
        for (const auto& point : *results) {
            ++points;
            if (!point.loss.empty()) {
                ++lost;
                std::fprintf(stderr, "%s, %s call %ld (%s): %s\n", kill_harness::scenarioName(scenario),
                             point.after ? "after" : "before", point.call, point.what.c_str(),
                             point.loss.c_str());
            }
        }
    }
    std::printf("kill-points: %d\n", points);
    std::printf("kill-points-with-loss: %d\n", lost);
    return 0;
}
