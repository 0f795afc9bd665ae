#pragma once
// How sure a learner is of each key, from their history: for every key asked, the share of its
// questions answered with the right key at once, and the median seconds to the right key. Newer
// answers weigh more than older ones, and a key needs a few answers before its figure means
// anything. The practice drill asks for the weakest keys, and the report shows the figures.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "learners/history.h"

namespace learners {

/// Answers a key needs before its confidence counts.
constexpr int CONFIDENCE_MIN_SAMPLES = 3;
/// An answer this many answers older than the newest of its key weighs half as much.
constexpr double CONFIDENCE_HALF_LIFE_ANSWERS = 10.0;
/// The answers kept per key; older ones would weigh less than 2 % of the newest.
constexpr std::size_t CONFIDENCE_KEPT_ANSWERS = 64;
/// Seconds to the right key at or below which a key counts as fast, and at or above which as
/// slow; between them the speed falls off evenly.
constexpr double CONFIDENCE_FAST_SECONDS = 1.0;
constexpr double CONFIDENCE_SLOW_SECONDS = 6.0;

struct KeyConfidence {
    /// The question as the history records it: the expected key's name (UTF-8).
    std::string key;
    /// Questions answered (a question left by Shift+ESC or a close is not an answer).
    int samples = 0;
    /// Weighted share of answers right at the first key, 0 to 1.
    double accuracy = 0;
    /// Weighted median of the whole seconds from the question to the right key.
    double medianSeconds = 0;
    /// accuracy × (½ + ½ × speed): 0 for a key always missed, ½ for one always right but slow,
    /// 1 for one always right at once. Meaningful only with enough samples.
    double confidence = 0;

    bool enoughSamples() const { return samples >= CONFIDENCE_MIN_SAMPLES; }
};

/// Fed the history record by record, so that a long history is never held whole. Records may come
/// in any order (the report reads a history in parallel batches): an answer's age is by the time
/// of its challenge, ties in the order the records came.
class KeyConfidenceTally {
  public:
    void add(const ChallengeRecord& record);
    /// Every key answered at least once, weakest first (keys with too few answers after the rest,
    /// fewest answers first); ties in name order.
    std::vector<KeyConfidence> result() const;
    /// One key's figures; samples 0 when it was never answered.
    KeyConfidence of(const std::string& key) const;
    bool empty() const { return answers_.empty(); }

  private:
    struct Answer {
        std::int64_t time = 0;
        std::uint64_t order = 0;
        bool rightAtOnce = false;
        std::int64_t seconds = 0;
        bool operator<(const Answer& other) const {
            return time != other.time ? time < other.time : order < other.order;
        }
    };
    /// Per key the newest answers, oldest first.
    std::map<std::string, std::deque<Answer>> answers_;
    std::map<std::string, int> counts_;
    std::uint64_t added_ = 0;
};

}  // namespace learners
