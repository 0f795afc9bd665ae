#pragma once
// Where the braille line goes: the program thread hands over each utterance and each key taken;
// both return at once.

#include <string_view>

namespace platform {

class BrailleOutput {
  public:
    virtual ~BrailleOutput() = default;
    /// One utterance of Shift JIS text, as the speech driver receives it.
    virtual void say(std::string_view sjisText) = 0;
    /// The program took a key: what is said next begins a new message.
    virtual void keyTaken() = 0;
};

}  // namespace platform
