#pragma once
// A graded challenge: the question file of the learner's level asks for one key after
// another, attempts, wrong answers and the time are counted, the statistics are shown and
// spoken, and a pass within the file's time and error limits raises the level.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/challenge_kind.h"
#include "app/challenge_observer.h"
#include "platform/calendar_clock.h"

class Panels;
class KeyAnnouncer;
class LevelStore;
class Console;

/// Thrown (as an int) when the question file of the current level cannot be opened.
constexpr int NO_MORE_QUESTIONS = 255;
/// Bytes of the line buffer; a question file line is read into it like fgets does.
constexpr std::size_t CHALLENGE_LINE_SIZE = 80;
/// Bytes that one read of a question file line takes at most; the rest is the next line.
constexpr std::size_t QUESTION_LINE_MAX_BYTES = CHALLENGE_LINE_SIZE - 2;

/// rightCount × 100 / askedCount in 16-bit arithmetic, 0 when nothing was asked.
std::int16_t correctRate(std::int16_t askedCount, std::int16_t rightCount);

/// The statistics text in Shift JIS: six items of 14 columns each, one row of the panel per
/// item. The correct rate is rightCount × 100 / askedCount in 16-bit arithmetic, 0 when
/// nothing was asked.
std::string formatStatistics(std::int16_t askedCount, std::int16_t wrongCount, std::int16_t rightCount,
                             std::int16_t elapsedSeconds, std::int16_t errorLimit, std::int16_t timeLimit);

class Challenge {
  public:
    Challenge(Panels& panels, KeyAnnouncer& announcer, LevelStore& levels, Console& console,
              platform::CalendarClock& clock)
        : panels_(panels), announcer_(announcer), levels_(levels), console_(console), clock_(clock) {}

    /// Attempts: raised before every key read for a question.
    std::int16_t askedCount = 0;
    std::int16_t wrongCount = 0;
    std::int16_t rightCount = 0;
    /// Seconds and wrong answers allowed; they keep the last values a question file gave.
    std::int16_t timeLimit = 0;
    std::int16_t errorLimit = 0;
    /// Whole seconds of the last finished challenge's question loop.
    std::int16_t elapsedSeconds = 0;

    /// Runs one challenge of this kind to its end, or until Shift+ESC. Throws
    /// NO_MORE_QUESTIONS, after the level message, when there is no question file for the level.
    void runChallenge(ChallengeKind kind);

    /// Told of the challenge's course, for the learner's history; none by default.
    void setObserver(ChallengeObserver* observer) { observer_ = observer; }

    /// The counters so far, with these seconds.
    ChallengeTotals totals(std::int16_t elapsed) const;

  private:
    Panels& panels_;
    KeyAnnouncer& announcer_;
    LevelStore& levels_;
    Console& console_;
    platform::CalendarClock& clock_;
    ChallengeObserver* observer_ = nullptr;
};
