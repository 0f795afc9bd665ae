#pragma once
// A machine whose speech and keys also feed a braille display: each utterance goes to the braille
// line as well, and a key taken starts a new message there. The real program and the headless
// runner wire braille through this one piece; each hands the display to the program as the
// listener of the answers, whose verdicts it marks.

#include <optional>

#include "devices/braille/braille_key_buffer.h"
#include "devices/braille/braille_output.h"
#include "devices/braille/braille_speech_driver.h"
#include "platform/machine.h"

namespace platform {

class BrailleWiring {
  public:
    /// The plain machine with braille in front of its speech and keys; the plain machine itself
    /// when there is no display. The decorators live in this object, which must outlive the
    /// machine it returns. A second call replaces them.
    Machine machine(const Machine& plain, BrailleOutput* braille) {
        if (braille == nullptr) {
            return plain;
        }
        speech_.emplace(plain.speech, *braille);
        keys_.emplace(plain.keys, *braille);
        return Machine{plain.screen, plain.events, *keys_, plain.beeper, *speech_, plain.clock};
    }

  private:
    std::optional<BrailleSpeechDriver> speech_;
    std::optional<BrailleKeyBuffer> keys_;
};

}  // namespace platform
