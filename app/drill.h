#pragma once
// The practice drill: twenty questions of the keys this learner misses or finds slowly, chosen
// from their own history among the keys of the levels they have reached, asked and answered as
// in a challenge. It changes no level; its record in the history is of a kind of its own. At the
// end the learner hears which keys got better and which to practise next.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/challenge.h"
#include "app/challenge_recorder.h"
#include "app/challenge_view.h"
#include "app/console.h"
#include "app/level_store.h"
#include "learners/key_confidence.h"
#include "platform/calendar_clock.h"

/// The menu key of the drill.
constexpr std::uint8_t DRILL_KEY = '8';
/// The drill's limits, as shown in its statistics: ten seconds a question, and a wrong answer
/// in two allowed. A drill of weak keys is practice, not a test.
constexpr std::int16_t DRILL_TIME_LIMIT_SECONDS = 200;
constexpr std::int16_t DRILL_ERROR_LIMIT = 10;

/// The keys a drill may ask: those of a group of kinds that share a lock state (the kana
/// challenge; the alphabet and other keys challenges), from the levels of each kind the learner
/// has met: every level passed, and every level played. Texts as the history writes them
/// (UTF-8).
struct DrillKeys {
    std::vector<ChallengeKind> kinds;
    std::vector<std::string> met;
};
/// highestPlayed: per kind, the highest level the history has a challenge of.
std::vector<DrillKeys> keysMetInLevels(LevelStore& levels, const std::map<ChallengeKind, int>& highestPlayed);

/// Of the groups, the one whose weakest answered key is the least sure; the first when none has
/// an answered key. Null when no group has a key.
const DrillKeys* weakestGroup(const std::vector<DrillKeys>& groups,
                              const learners::KeyConfidenceTally& tally);

/// What is said after the drill's statistics (Shift JIS): the keys asked that got surer, and the
/// weakest keys to practise next.
std::string drillSummary(const std::vector<std::string>& asked, const std::vector<std::string>& met,
                         const learners::KeyConfidenceTally& before,
                         const learners::KeyConfidenceTally& after);

/// A drill made for a learner: the keys it may ask, the questions drawn, and the confidence
/// per key before it.
struct DrillPlan {
    DrillKeys keys;
    std::vector<std::string> questions;
    learners::KeyConfidenceTally before;
};
/// The drill for the learner with this history, drawn with this seed; nothing when the history
/// holds no answered question of a key met in the levels.
std::optional<DrillPlan> planDrill(const std::filesystem::path& historyFile, LevelStore& levels,
                                   std::uint32_t seed);

class Drill {
  public:
    Drill(ChallengeView& view, Challenge& challenge, LevelStore& levels, ChallengeRecorder& recorder,
          platform::CalendarClock& clock)
        : view_(view), challenge_(challenge), levels_(levels), recorder_(recorder), clock_(clock) {}

    enum class Next { MENU, FIRST_CHALLENGE };
    /// Runs one drill. A learner without answers in the history is told so and offered the
    /// first challenge instead: FIRST_CHALLENGE when they took it.
    Next run(Console& console);

  private:
    ChallengeView& view_;
    Challenge& challenge_;
    LevelStore& levels_;
    ChallengeRecorder& recorder_;
    platform::CalendarClock& clock_;
};
