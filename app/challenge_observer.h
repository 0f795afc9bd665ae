#pragma once
// What a challenge tells whoever keeps its history: when it starts, each question, each key
// answered, and how it ends. A challenge without an observer runs exactly as before.

#include <cstdint>
#include <string_view>

#include "learners/challenge_kind.h"

/// A challenge's counters when it ends, as the statistics show them.
struct ChallengeTotals {
    std::int16_t askedCount = 0;
    std::int16_t wrongCount = 0;
    std::int16_t rate = 0;
    std::int16_t elapsedSeconds = 0;
    std::int16_t timeLimit = 0;
    std::int16_t errorLimit = 0;
    /// Kana typed per minute, for the words challenge; 0 for the others.
    std::int16_t kanaPerMinute = 0;
};

class ChallengeObserver {
  public:
    virtual ~ChallengeObserver() = default;
    /// The question file is open and its limits are read.
    virtual void challengeStarted(ChallengeKind kind, std::int16_t level, std::string_view questionFile,
                                  std::int16_t timeLimit, std::int16_t errorLimit) = 0;
    /// text: the expected key's name (Shift JIS).
    virtual void questionShown(std::string_view text) = 0;
    /// A key was pressed for the current question, right or wrong (not Shift+ESC): the key
    /// announcement that read it knows which.
    virtual void keyAnswered() = 0;
    /// A key typed for the current word of a words challenge: its name as echoed (Shift JIS) and
    /// code, and whether it was a right next key. None of the other kinds call it.
    virtual void wordKeyTyped(std::string_view /*keyText*/, std::uint8_t /*keyCode*/, bool /*right*/) {}
    /// The current word is typed in full: its reading (Shift JIS kana) and how many kana it has.
    virtual void wordTyped(std::string_view /*reading*/, int /*kanaCount*/) {}
    /// Shift+ESC during the questions.
    virtual void challengeAborted(const ChallengeTotals& totals) = 0;
    /// The result is decided, before anything of it is shown or said and before the level
    /// file is written (passed: the level is raised by one).
    virtual void challengeFinished(const ChallengeTotals& totals, bool passed) = 0;
};
