#pragma once
// Whether a learner's answer was right, for an output that shows it in writing where the effect
// that sounds it is not heard (the braille line of a deafblind learner). Speech and sound go on
// exactly as they do without one.

#include <string_view>

namespace platform {

enum class AnswerVerdict { RIGHT, WRONG };

class AnswerListener {
  public:
    virtual ~AnswerListener() = default;
    /// A challenge judged the key it just announced; returns at once.
    virtual void answerJudged(AnswerVerdict verdict) = 0;
    /// Where the learner is in the word being typed (Shift JIS: the word, the kana typed so far,
    /// the next kana), told after each key of a words challenge; shown beside the verdict.
    /// Nothing by default.
    virtual void wordProgress(std::string_view /*sjisText*/) {}
    /// A challenge asks for this key (Shift JIS, as shown): what a wrong answer is to be read
    /// beside, since the question is not said again.
    virtual void questionAsked(std::string_view /*sjisQuestion*/) {}
    /// A challenge's results follow: what is said from now on belongs to them, not to the last key.
    virtual void resultsFollow() {}
    /// The next utterance is the challenge's verdict, which a reader looks for first.
    virtual void verdictFollows() {}
};

}  // namespace platform
