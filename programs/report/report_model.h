#pragma once
// What ravik-report shows, gathered from the data folder with the readers RAVIK itself uses: each
// learner's level files and history (summed up record by record), the lessons the data folder
// has, what to practise next, and who needs the teacher's attention.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "learners/history.h"
#include "platform/keyboard_layout.h"
#include "programs/report/learner_digest.h"

namespace report {

/// The key challenges, which every learner's part shows.
constexpr std::array<ChallengeKind, 3> KINDS{KIND_ALPHABET, KIND_KANA, KIND_OTHER};

/// The levels whose question file the data folder has, per kind (indexed by ChallengeKind).
using Lessons = std::array<std::set<int>, CHALLENGE_KIND_COUNT>;
Lessons lessonsOf(const std::filesystem::path& dataFolder);

/// Why a lesson is the one to practise next, the most pressing first.
enum class NextReason {
    FAILED,     ///< challenges of this level were failed and it is not passed yet
    STOPPED,    ///< the last challenge of this kind was stopped before its end
    NEXT,       ///< the level the learner is at
    NO_LESSON,  ///< the level names no lesson the folder has (and is not the one after the last)
    FINISHED,   ///< every lesson of every kind is passed
};

struct Suggestion {
    ChallengeKind kind = KIND_ALPHABET;
    int level = 1;
    /// The question file of that level (one the data folder has, but for NO_LESSON); empty for
    /// FINISHED.
    std::string questionFile;
    NextReason reason = NextReason::NEXT;
    /// FAILED: the fails at this level since it was last passed or set, and which limit the last
    /// one missed.
    int fails = 0;
    FailedBy failedBy = FailedBy::NONE;
    /// The keys of that kind most often missed, the most missed first (at most three).
    std::vector<std::string> keys;
};

/// What the class overview flags: a learner failing the same level again and again, or away
/// from practice for long.
struct StuckRule {
    int failsInARow = 3;
    int daysAway = 14;
};

enum class Trend { NONE, UP, STEADY, DOWN };

struct LearnerProgress {
    /// The learner's name (UTF-8); empty for a data folder without learners.
    std::string name;
    std::filesystem::path folder;
    /// The level each kind's next challenge starts at, indexed by ChallengeKind.
    std::array<int, CHALLENGE_KIND_COUNT> levels{1, 1, 1, 1, 1};
    /// The keyboard the learner types on, whose key tops name the keys typed wrong.
    platform::KeyboardKind keyboard = platform::KeyboardKind::PC98;
    /// The learner has a level file of the words challenge (played it, or was set a level).
    bool wordsLevelStored = false;
    LearnerDigest digest;
    /// What could not be read of the history.
    int skippedLines = 0;
    bool tornTail = false;
    bool unreadable = false;
    /// Why the history was not read whole (a line for standard error); empty when it was.
    std::string historyWarning;
    /// What to practise next, the most pressing first; never a lesson the folder does not have.
    std::vector<Suggestion> next;

    int passed() const { return digest.passed(); }
};

/// The kinds a learner's part shows: the key challenges, and the words challenge once the learner
/// has played it or was set a level of it (a learner still learning the keys is not sent to it).
std::vector<ChallengeKind> kindsOf(const LearnerProgress& progress);
/// The kinds the class overview shows: the key challenges, and the words when a learner's part
/// shows them.
std::vector<ChallengeKind> kindsOf(const std::vector<LearnerProgress>& learners);

/// One learner's progress from their folder, against the data folder's lessons.
LearnerProgress loadLearner(const std::string& name, const std::filesystem::path& folder,
                            const Lessons& lessons, const DateRange& range = {},
                            platform::KeyboardKind keyboard = platform::KeyboardKind::PC98);

/// Every learner of the data folder, in name order; the data folder's own progress when it has
/// no learners.
std::vector<LearnerProgress> loadAll(const std::filesystem::path& dataFolder, const DateRange& range = {},
                                     platform::KeyboardKind keyboard = platform::KeyboardKind::PC98);

/// What to practise next, ranked: failed levels (the most fails first), then stopped ones, then
/// the levels the learner is at (the lowest first); kinds whose every lesson is passed are left
/// out, and a learner who has passed them all gets FINISHED alone.
std::vector<Suggestion> suggestNext(const LearnerProgress& progress, const Lessons& lessons);

/// The mean correct rate of the last five challenges against the five before (5 points either way
/// is a change); NONE with fewer than four challenges.
Trend trendOf(const LearnerDigest& digest);

struct Attention {
    /// A kind whose level was failed failsInARow times or more in a row, and how often.
    std::optional<ChallengeKind> stuckKind;
    int stuckLevel = 0;
    int fails = 0;
    /// Whole days since the last challenge, when that is daysAway or more (or never played).
    std::optional<int> daysAway;
    bool neverPlayed = false;
    bool needed() const { return stuckKind.has_value() || daysAway.has_value(); }
};
Attention attentionFor(const LearnerProgress& progress, std::int64_t now, const StuckRule& rule);

}  // namespace report
