#pragma once
// The key buffer as the program reaches it when a braille line is kept: a key taken starts a new
// braille message, so the line shows what was said in answer to that key (its name with the
// shift keys held, the next question, the statistics).

#include "devices/braille/braille_output.h"
#include "platform/key_buffer.h"

namespace platform {

class BrailleKeyBuffer final : public KeyBuffer {
  public:
    BrailleKeyBuffer(KeyBuffer& keys, BrailleOutput& braille) : keys_(keys), braille_(braille) {}

    KeyPress waitKey() override {
        const KeyPress press = keys_.waitKey();
        braille_.keyTaken();
        return press;
    }
    bool hasKey() override { return keys_.hasKey(); }
    std::uint8_t shiftStatus() override { return keys_.shiftStatus(); }
    void setLockListener(LockListener* listener) override { keys_.setLockListener(listener); }

  private:
    KeyBuffer& keys_;
    BrailleOutput& braille_;
};

}  // namespace platform
