// The real program killed before and after each of its file calls while a challenge is passed:
// with the data folder's own progress, with a learner's, and during the first learner's
// take-over (started again without --learner). After every kill and the next start, level and
// history agree and nothing earlier is lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "bench/kill_points/kill_harness.h"
#include "tests/support/result_assertions.h"

namespace {

class KillPoints : public ::testing::TestWithParam<kill_harness::Scenario> {};

TEST_P(KillPoints, LevelAndHistoryAgreeAndNothingIsLost) {
    const kill_harness::Programs programs{RAVIK_HEADLESS_PATH, RAVIK_KILL_LIBRARY,
                                          std::getenv("RAVIK_DATA_DIR")};
    const auto logged = kill_harness::fileCalls(programs, GetParam());
    ASSERT_TRUE(test_support::succeeded(logged));
    const std::vector<std::string>& calls = *logged;
    // The points must cover the saving itself: the history appended and the level file renamed.
    const auto called = [&](const std::string& text) {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& call) { return call.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(called("history.jsonl")) << "no call on the history was seen";
    EXPECT_TRUE(called("rename") && called("ravika.lvl")) << "the level file's rename was not seen";

    const int parallel = static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 3, 1u, 4u));
    const auto points = kill_harness::killEveryCall(programs, GetParam(), parallel);
    ASSERT_TRUE(test_support::succeeded(points));
    EXPECT_EQ(points->size(), 2 * calls.size());
    for (const auto& point : *points) {
        EXPECT_TRUE(point.loss.empty()) << (point.after ? "after" : "before") << " call " << point.call
                                        << " (" << point.what << "): " << point.loss;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KillPoints,
                         ::testing::Values(kill_harness::Scenario::DATA_FOLDER,
                                           kill_harness::Scenario::LEARNER,
                                           kill_harness::Scenario::TAKE_OVER),
                         [](const auto& parameter) {
                             switch (parameter.param) {
                                 case kill_harness::Scenario::DATA_FOLDER:
                                     return std::string("DataFolder");
                                 case kill_harness::Scenario::LEARNER:
                                     return std::string("Learner");
                                 case kill_harness::Scenario::TAKE_OVER:
                                     return std::string("TakeOver");
                             }
                             return std::string("Unknown");
                         });

}  // namespace
