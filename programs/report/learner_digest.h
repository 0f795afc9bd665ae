#pragma once
// One learner's history summed up record by record, as the records are read: what the report's
// charts, tables, class overview and CSV show. Of each record only a line of numbers is kept (its
// challenge) and what it adds to the counts per key and per word, so that a long history needs
// little memory; a words challenge keeps its words too, for the words CSV's row per word.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "learners/history.h"
#include "learners/key_confidence.h"
#include "programs/report/word_results.h"

namespace report {

/// Local dates ("2026-12-20", inclusive) a record must lie within to be counted; either end open.
struct DateRange {
    std::optional<std::string> since;
    std::optional<std::string> until;
    bool contains(const learners::ChallengeRecord& record) const;
};

/// True for a date written YYYY-MM-DD.
bool isDate(std::string_view text);

/// "2026-12-20": the local date of a time.
std::string localDate(std::int64_t time, int utcOffsetMinutes);

/// Which limit a failed challenge missed.
enum class FailedBy { NONE, TIME, ERRORS, BOTH };

/// The words of one words challenge, as its record has them.
struct WordsOfChallenge {
    std::vector<learners::QuestionRecord> items;
    std::vector<learners::WordDetail> wordDetails;
};

/// A record's numbers, and what the report works out from them.
struct ChallengePoint : learners::ChallengeSummary {
    /// The level the next challenge of this kind starts at: one up after a pass. (For a level
    /// set by the teacher, `level` is the level set and `levelBefore` the one before.)
    int levelReached = 1;
    FailedBy failedBy = FailedBy::NONE;
    /// A words challenge's words typed to the end.
    int wordsTyped = 0;
    /// A words challenge's words as recorded (its details fewer when a record lacks them), for the
    /// words CSV's row per word; none for the other kinds. Held apart, as a long history's points
    /// are almost all of other kinds and each would otherwise carry two empty lists.
    std::shared_ptr<const WordsOfChallenge> words{};

    bool isChallenge() const { return outcome != learners::Outcome::LEVEL_SET; }
};

/// A learner's points in time order. A deque: a history of a million challenges grows it without
/// the moment a vector has, when the old and the twice-as-large new array are both held.
using ChallengePoints = std::deque<ChallengePoint>;

/// Answers of 0 … SECONDS_BUCKETS − 2 seconds are counted each; longer ones in the last bucket.
constexpr std::size_t SECONDS_BUCKETS = 121;

/// What a teacher learns about one key asked for.
struct KeyTeaching {
    /// The question's line (UTF-8), as the learner heard it.
    std::string expected;
    /// The PC-9801 key code that answers it, when some key press in the history shows it.
    std::optional<int> code;
    int asked = 0;
    int wrongAnswers = 0;
    int answeredRight = 0;
    /// The keys pressed instead, by name, and how often.
    std::map<std::string, int> pressedInstead;
    /// Seconds from the question to the right key, counted per second.
    std::array<int, SECONDS_BUCKETS> rightSeconds{};

    /// The median seconds to the right key; nothing when it was never answered right (never 0
    /// for a key no one found).
    std::optional<int> medianSeconds() const;
    /// The keys pressed instead, the most often first (ties by name), at most `most`.
    std::vector<std::pair<std::string, int>> confusions(std::size_t most = 3) const;
    void merge(const KeyTeaching& other);
};

class LearnerDigest {
  public:
    explicit LearnerDigest(DateRange range = {}) : range_(std::move(range)) {}

    /// Counts one record (in any order); a record outside the range is left out.
    void add(const learners::ChallengeRecord& record);
    /// Puts what was added in time order; call once, after the last add.
    void finish();

    /// Every challenge and level set, in time order.
    const ChallengePoints& points() const { return points_; }
    int challenges() const;
    int passed() const;
    /// When the learner last played a challenge.
    std::optional<std::int64_t> lastPractice() const;
    /// The keys asked for (of one kind, or of all), the most missed first, then by name.
    std::vector<KeyTeaching> keys(std::optional<ChallengeKind> kind = std::nullopt) const;
    /// How sure the learner is of each key, as the practice drill counts it.
    const learners::KeyConfidenceTally& confidence() const { return confidence_; }
    /// The words challenges' results per word.
    const WordResults& words() const { return words_; }
    /// Whether any challenge or level set of this kind is counted.
    bool has(ChallengeKind kind) const;

  private:
    DateRange range_;
    ChallengePoints points_;
    /// Per kind, the drill's too (indexed by ChallengeKind).
    std::array<std::unordered_map<std::string, KeyTeaching>, 4> keys_{};
    /// The code of every key name pressed anywhere in the history, so a key never answered right
    /// still has its place on the keyboard.
    std::unordered_map<std::string, int> codeOfName_;
    learners::KeyConfidenceTally confidence_;
    WordResults words_;
};

}  // namespace report
