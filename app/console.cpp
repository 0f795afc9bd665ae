/*
 * Hands out keystrokes as character codes, keeping the shift state and scan code of the last one
 * for the header's questions about it, and waits for speech to end without taking the key that
 * cuts it short.
 */
#include "app/console.h"

#include "platform/break_checking.h"
#include "speech/speak.h"

#include <chrono>

std::uint8_t Console::getConsoleChar() {
    platform::KeyPress press{};
    {
        const platform::BreakCheckingOff noBreak;
        press = keys_.waitKey();
    }
    lastShiftStatus_ = press.shiftStatus;
    lastScanCode_ = press.scanCode;
    if (input_ != nullptr) {
        input_->consoleCharRead(press.charCode);
    }
    return press.charCode;
}

bool Console::consoleHasChar() {
    return keys_.hasKey();
}

bool Console::keyPressedWhileSpeaking() {
    // Looked at often enough that the key's skip is not felt, seldom enough to cost nothing.
    constexpr std::chrono::milliseconds LOOK_EVERY{5};
    constexpr std::chrono::seconds LONGEST_WAIT{60};
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // Looked at before the speech, so a key that arrives just as the speech ends still counts
        // as waiting.
        if (keys_.hasKey()) {
            return true;
        }
        if (allSpeechHeard() || std::chrono::steady_clock::now() - start > LONGEST_WAIT) {
            return false;
        }
        if (events_ != nullptr) {
            events_->waitFor(LOOK_EVERY);
        }
    }
}
