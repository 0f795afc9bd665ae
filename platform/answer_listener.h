#pragma once
// Whether a learner's answer was right, for an output that shows it in writing where the effect
// that sounds it is not heard (the braille line of a deafblind learner). Speech and sound go on
// exactly as they do without one.

namespace platform {

enum class AnswerVerdict { RIGHT, WRONG };

class AnswerListener {
  public:
    virtual ~AnswerListener() = default;
    /// A challenge judged the key it just announced; returns at once.
    virtual void answerJudged(AnswerVerdict verdict) = 0;
};

}  // namespace platform
