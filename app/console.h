#pragma once
// MS-DOS console input without echo (function 07h) and the waiting-character test (0Bh), taken
// from the same key buffer as readKey, so the menu and a challenge read the same keystrokes.

#include <cstdint>

#include "app/input_observer.h"
#include "platform/event_pump.h"
#include "platform/key_buffer.h"
#include "platform/pc98_keyboard.h"

class Console {
  public:
    /// events: where a wait for speech sleeps between looks; none: it looks without sleeping.
    /// input: told each character read; none: nobody listens.
    explicit Console(platform::KeyBuffer& keys, platform::EventPump* events = nullptr,
                     InputObserver* input = nullptr)
        : keys_(keys), events_(events), input_(input) {}

    /// Waits for the next key and returns its character code (0 for keys without one).
    std::uint8_t getConsoleChar();
    /// True when a typed key is waiting.
    bool consoleHasChar();
    /// Waits until everything spoken has been heard, or until a key is waiting (its press has
    /// cut the speech). True when a key is waiting; it stays in the buffer. A voice that never
    /// ends (a device that stopped) is waited for a minute at most.
    bool keyPressedWhileSpeaking();
    /// The locks on now (SHIFT_STATUS_CAPS / SHIFT_STATUS_KANA bits).
    std::uint8_t locks() {
        return keys_.shiftStatus() & (platform::SHIFT_STATUS_CAPS | platform::SHIFT_STATUS_KANA);
    }
    /// Whether the kana lock was on for the key getConsoleChar returned last: the number row
    /// types kana then, so a menu choice becomes another character.
    bool lastCharTypedWithKanaLock() const { return (lastShiftStatus_ & platform::SHIFT_STATUS_KANA) != 0; }
    /// Whether the key getConsoleChar returned last was Shift+ESC, which stops a challenge.
    bool lastKeyWasStopChord() const {
        return lastScanCode_ == platform::pc98::KEY_ESC &&
               (lastShiftStatus_ & platform::SHIFT_STATUS_SHIFT) != 0;
    }

  private:
    platform::KeyBuffer& keys_;
    platform::EventPump* events_;
    InputObserver* const input_;
    std::uint8_t lastShiftStatus_ = 0;
    std::uint8_t lastScanCode_ = 0xFF;
};
