#pragma once
// MS-DOS console input without echo (function 07h) and the waiting-character test (0Bh), taken
// from the same key buffer as readKey, so the menu and a challenge read the same keystrokes.

#include <cstdint>

#include "platform/key_buffer.h"

class Console {
  public:
    explicit Console(platform::KeyBuffer& keys) : keys_(keys) {}

    /// Waits for the next key and returns its character code (0 for keys without one).
    std::uint8_t getConsoleChar();
    /// True when a typed key is waiting.
    bool consoleHasChar();
    /// Whether the kana lock was on for the key getConsoleChar returned last: the number row
    /// types kana then, so a menu choice becomes another character.
    bool lastCharTypedWithKanaLock() const { return (lastShiftStatus_ & platform::SHIFT_STATUS_KANA) != 0; }

  private:
    platform::KeyBuffer& keys_;
    std::uint8_t lastShiftStatus_ = 0;
};
