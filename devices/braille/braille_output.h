#pragma once
// Where the braille line goes: the program thread hands over each utterance, each key taken and
// each answer's verdict; all return at once.

#include <string_view>

#include "platform/answer_listener.h"

namespace platform {

class BrailleOutput : public AnswerListener {
  public:
    virtual ~BrailleOutput() = default;
    /// One utterance of Shift JIS text, as the speech driver receives it.
    virtual void say(std::string_view sjisText) = 0;
    /// The program took a key: what is said next begins a new message.
    virtual void keyTaken() = 0;
    /// The key just announced was judged: the message begins with a written mark of the
    /// verdict ("ｾｲｶｲ", "ﾏﾁｶﾞｲ"), so that right and wrong are told apart by touch.
    /// A wrong answer's message is the mark, the key and the question again.
    void answerJudged(AnswerVerdict verdict) override = 0;
};

}  // namespace platform
