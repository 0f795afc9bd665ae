#include "app/console.h"

#include "platform/break_checking.h"

std::uint8_t Console::getConsoleChar() {
    // Console input without break checking: the flag is off while the key is awaited and is
    // put back as it was, like the keyboard reader does.
    const bool wasChecking = platform::breakChecking();
    platform::setBreakChecking(false);
    const platform::KeyPress press = keys_.waitKey();
    platform::setBreakChecking(wasChecking);
    return press.charCode;
}

bool Console::consoleHasChar() { return keys_.hasKey(); }
