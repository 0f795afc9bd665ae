#pragma once
// A graded challenge: the question file of the learner's level asks for one key after
// another, attempts, wrong answers and the time are counted, the statistics are shown and
// spoken, and a pass within the file's time and error limits raises the level.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/announcer.h"
#include "app/challenge_observer.h"
#include "app/challenge_view.h"
#include "app/question_file.h"
#include "app/word_asker.h"
#include "learners/challenge_kind.h"
#include "platform/answer_listener.h"
#include "platform/calendar_clock.h"
#include "platform/diagnostics.h"
#include "platform/dos_text.h"

class LevelStore;

/// Thrown when the learner has passed the last level of a kind: the file of the current level is
/// missing, the one before it is there. Only this ends the program with the closing panel.
class NoMoreQuestions : public std::exception {
  public:
    const char* what() const noexcept override { return "no more questions: the last level was passed"; }
};

/// Kana per minute: kana × 60 / seconds, a part of a second counted as a whole one.
std::int16_t kanaPerMinute(int kana, std::int16_t elapsedSeconds);

/// rightCount × 100 / askedCount in 16-bit arithmetic, 0 when nothing was asked.
std::int16_t correctRate(std::int16_t askedCount, std::int16_t rightCount);

/// The statistics text in Shift JIS: six items of 14 columns each, one row of the panel per
/// item. The correct rate is rightCount × 100 / askedCount in 16-bit arithmetic, 0 when
/// nothing was asked.
std::string formatStatistics(std::int16_t askedCount, std::int16_t wrongCount, std::int16_t rightCount,
                             std::int16_t elapsedSeconds, std::int16_t errorLimit, std::int16_t timeLimit);

/// The questions of a practice drill, chosen for the learner rather than read from a file.
struct DrillQuestions {
    /// Shown in the header and spoken, as a question file's title (Shift JIS).
    std::string title;
    std::vector<QuestionLine> questions;
    std::int16_t timeLimit = 0;
    std::int16_t errorLimit = 0;
};

class Challenge {
  public:
    /// diagnostics: where faults of the installation are reported besides being spoken.
    /// observer: told of the challenge's course, for the learner's history; answers: told whether
    /// each answer was right, as its effect sounds. Either may be null: nobody listens.
    Challenge(ChallengeView& view, Announcer& announcer, LevelStore& levels, platform::CalendarClock& clock,
              platform::Diagnostics& diagnostics, ChallengeObserver* observer = nullptr,
              platform::AnswerListener* answers = nullptr)
        : view_(view),
          announcer_(announcer),
          levels_(levels),
          clock_(clock),
          observer_(observer),
          answers_(answers),
          diagnostics_(diagnostics) {}

    /// Attempts: one for every key read for a question, but the chord that asks to hear the
    /// question again.
    std::int16_t askedCount = 0;
    std::int16_t wrongCount = 0;
    std::int16_t rightCount = 0;
    /// Seconds and wrong answers allowed; they keep the last values a question file gave.
    std::int16_t timeLimit = 0;
    std::int16_t errorLimit = 0;
    /// Whole seconds of the last finished challenge's question loop.
    std::int16_t elapsedSeconds = 0;
    /// Kana typed in the words challenge.
    int kanaCount = 0;

    /// Runs one challenge of this kind to its end, or until Shift+ESC. Throws NoMoreQuestions,
    /// after the level message, when the learner has passed the kind's last level. When the
    /// level's file is missing otherwise (no first level at all, or a gap before the level), it
    /// says so, reports it and returns, the level unchanged.
    void runChallenge(ChallengeKind kind);

    /// Runs a drill as a challenge runs (the same messages, questions, sounds, repeat chord,
    /// Shift+ESC and statistics), recorded as a drill. No verdict is given and no level changes.
    /// True when it reached its statistics, which stay shown for the caller; false after
    /// Shift+ESC.
    bool runDrill(const DrillQuestions& drill);

    /// Asks the words of a words challenge; without one a words challenge asks nothing.
    void setWordAsker(WordAsker* asker) { words_ = asker; }

    /// The counters so far, with these seconds.
    ChallengeTotals totals(std::int16_t elapsed) const;

  private:
    /// Counters at zero, keys read as answers, the title and the start message.
    void begin(std::string_view startMessage);
    /// Asks each question until it is answered right, counting attempts and wrong answers, and
    /// tells the observer. The seconds from the first question to the last right answer, or
    /// nothing after Shift+ESC (the stop is told and recorded). words: each line is a word,
    /// asked by the word asker.
    std::optional<std::int16_t> askQuestions(const std::vector<QuestionLine>& questions,
                                             bool lastQuestionEndsFile, bool words = false);
    /// Shift+ESC: the stop is recorded with the counters so far and told.
    void stop(std::int16_t elapsedSeconds);
    /// "How did it go?", and the question's panels taken down for the statistics.
    void showResults();
    /// The question file of the current level is missing and the learner has not passed the
    /// level before it: an incomplete installation or a gap in the curriculum.
    void reportEmptyQuestionFile(ChallengeKind kind);
    void reportMissingQuestionFile(ChallengeKind kind, platform::FileReadStatus status);
    /// The first level above this one whose question file exists (two-digit levels only).
    std::optional<std::int16_t> laterLevelWithQuestions(std::int16_t level, ChallengeKind kind);

    ChallengeView& view_;
    Announcer& announcer_;
    LevelStore& levels_;
    platform::CalendarClock& clock_;
    /// Asks one question of the words challenge; false when the learner stopped the challenge.
    bool askWord(const std::string& line, std::int64_t startSeconds);

    ChallengeObserver* const observer_;
    platform::AnswerListener* const answers_;
    WordAsker* words_ = nullptr;
    platform::Diagnostics& diagnostics_;
    /// The first challenge of a run tells the chord that repeats a question; the others do not.
    bool repeatChordTold_ = false;
};
