#pragma once
// One word of a words challenge, as the challenge sees it: shown and said, typed key by key,
// counted. The challenge keeps the frame (level, limits, statistics, verdict) it shares with the
// key challenges; this asks the questions.

#include <cstdint>
#include <string_view>

#include "app/challenge_observer.h"
#include "platform/answer_listener.h"

struct WordAnswer {
    /// Shift+ESC: the challenge stops.
    bool aborted = false;
    /// Keys typed for the word (the repeat chord not counted), and of them the wrong ones.
    std::int16_t keys = 0;
    std::int16_t wrongKeys = 0;
    /// Kana the word has (all of them once typed in full).
    int kana = 0;
};

class WordAsker {
  public:
    virtual ~WordAsker() = default;
    /// Once a words challenge has its lesson, before the first word is asked.
    virtual void beginChallenge() {}
    /// questionLine: the question file's line (Shift JIS). observer and answers may be null.
    virtual WordAnswer askWord(std::string_view questionLine, ChallengeObserver* observer,
                               platform::AnswerListener* answers) = 0;
};
