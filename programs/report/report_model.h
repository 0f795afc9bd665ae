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

constexpr std::array<ChallengeKind, 3> KINDS{KIND_ALPHABET, KIND_KANA, KIND_OTHER};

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
    std::array<int, 3> levels{1, 1, 1};
    /// The history's records in time order. Read by loadLearner, they carry no items (the
    /// questions and keys): those are counted into `missed` and `missedOfKind` as the history is
    /// read, so that memory stays small for a history of any length.
    learners::History history;
    /// Wrong answers per expected key over the whole history, the most missed first.
    std::vector<MissedKey> missed;
    /// The same per kind (indexed by ChallengeKind), when the records carry no items.
    std::optional<std::array<std::vector<MissedKey>, 3>> missedOfKind;
    /// Why the history was not read whole (a line for standard error); empty when it was.
    std::string historyWarning;
    Suggestion next;

    int passed() const;
};

/// One learner's progress from their folder.
LearnerProgress loadLearner(const std::string& name, const std::filesystem::path& folder);

/// Every learner of the data folder, in name order; the data folder's own progress when it has
/// no learners.
std::vector<LearnerProgress> loadAll(const std::filesystem::path& dataFolder);

/// Counts wrong answers per expected key, a record at a time.
class MissedKeyCount {
  public:
    void add(const learners::ChallengeRecord& record);
    /// The keys with wrong answers, the most missed first (ties by name).
    std::vector<MissedKey> missed() const;

  private:
    std::map<std::string, MissedKey> byName_;
};

/// Wrong answers per expected key, the most missed first (ties by name).
std::vector<MissedKey> missedKeys(const std::vector<learners::ChallengeRecord>& records,
                                  std::optional<ChallengeKind> kind = std::nullopt);

/// What to practise next: the kind whose last challenge was not passed (the most recent one), or
/// else the kind with the lowest level; with that kind's most missed keys.
Suggestion suggestNext(const LearnerProgress& progress);

}  // namespace report
