#pragma once
// What ravik-report shows, gathered from the data folder with the readers RAVIK itself uses: each
// learner's level files and history, the keys most often missed, and what to practise next.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "learners/history.h"

namespace report {

constexpr std::array<ChallengeKind, 4> KINDS{KIND_ALPHABET, KIND_KANA, KIND_OTHER, KIND_WORDS};

/// A key that was asked for and answered wrongly first: the wrong answers given for it.
struct MissedKey {
    /// The question's line (UTF-8), as the learner heard it.
    std::string expected;
    /// The PC-9801 key code that answers it, when one right answer in the history shows it.
    std::optional<int> code;
    int wrongAnswers = 0;
};

struct Suggestion {
    ChallengeKind kind = KIND_ALPHABET;
    int level = 1;
    /// The question file of that level.
    std::string questionFile;
    /// The keys of that kind most often missed, the most missed first (at most three).
    std::vector<std::string> keys;
    /// The last challenge of that kind was not passed.
    bool retry = false;
};

struct LearnerProgress {
    /// The learner's name (UTF-8); empty for a data folder without learners.
    std::string name;
    std::filesystem::path folder;
    /// The level each kind's next challenge starts at, indexed by ChallengeKind.
    std::array<int, CHALLENGE_KIND_COUNT> levels{1, 1, 1, 1, 1};
    learners::History history;
    /// Wrong answers per expected key over the whole history, the most missed first.
    std::vector<MissedKey> missed;
    Suggestion next;

    int passed() const;
};

/// One learner's progress from their folder.
LearnerProgress loadLearner(const std::string& name, const std::filesystem::path& folder);

/// Every learner of the data folder, in name order; the data folder's own progress when it has
/// no learners.
std::vector<LearnerProgress> loadAll(const std::filesystem::path& dataFolder);

/// Wrong answers per expected key, the most missed first (ties by name).
std::vector<MissedKey> missedKeys(const std::vector<learners::ChallengeRecord>& records,
                                  std::optional<ChallengeKind> kind = std::nullopt);

/// What to practise next: the kind whose last challenge was not passed (the most recent one), or
/// else the kind with the lowest level; with that kind's most missed keys.
Suggestion suggestNext(const LearnerProgress& progress);

}  // namespace report
