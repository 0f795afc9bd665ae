/*
 * Takes characters from the shared key buffer, with break checking held off only during the wait,
 * and passes each one to the installed input observer.
 */
#include "app/console.h"

#include "app/input_observer.h"
#include "platform/break_checking.h"

std::uint8_t Console::getConsoleChar() {
    platform::KeyPress press{};
    {
        const platform::BreakCheckingOff noBreak;
        press = keys_.waitKey();
    }
    lastShiftStatus_ = press.shiftStatus;
    if (InputObserver* observer = inputObserver()) {
        observer->consoleCharRead(press.charCode);
    }
    return press.charCode;
}

bool Console::consoleHasChar() {
    return keys_.hasKey();
}
