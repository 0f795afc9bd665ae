#pragma once
// The kill harness: a challenge played by the real program (ravik-headless), killed before and
// after each of its file calls in turn, then started again; after each kill the learner's level
// files and history must agree and hold everything they held before, plus the challenge's
// result or nothing of it. Used by a test (every point must pass) and by ./bench.sh (how many
// do not).

#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.h"

namespace kill_harness {

struct Programs {
    /// ravik-headless.
    std::filesystem::path headless;
    /// The preloaded library that kills at a file call.
    std::filesystem::path killLibrary;
    /// The shipped data files (ravik.dat, the question files).
    std::filesystem::path shippedData;
};

enum class Scenario {
    /// The data folder's own progress, no learners.
    DATA_FOLDER,
    /// A learner who has a folder, started with --learner.
    LEARNER,
    /// The first learner's start, which takes over the data folder's progress; the start after
    /// the kill has no --learner.
    TAKE_OVER,
};

const char* scenarioName(Scenario scenario);

struct KillPoint {
    Scenario scenario = Scenario::DATA_FOLDER;
    /// The file call (1 …), and whether the kill came after it or before it.
    long call = 0;
    bool after = false;
    /// What the call was, as the preloaded library logged it.
    std::string what;
    /// Empty when nothing was lost; else what was.
    std::string loss;
};

/// The file calls of one undisturbed run of the scenario, as logged; a failure when that run
/// did not end well.
platform::Result<std::vector<std::string>> fileCalls(const Programs& programs, Scenario scenario);

/// Every kill point of the scenario, each in a folder of its own under a fresh temporary one
/// (run `parallel` at a time).
platform::Result<std::vector<KillPoint>> killEveryCall(const Programs& programs, Scenario scenario,
                                                       int parallel);

}  // namespace kill_harness
