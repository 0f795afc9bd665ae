#include "app/console.h"

#include "app/input_observer.h"
#include "platform/break_checking.h"

namespace {

/// Console input does no break checking: the flag is off while a key is awaited and is put
/// back as it was found, also when the wait ends by the machine being switched off.
class BreakCheckingOff {
public:
    BreakCheckingOff() : saved_(platform::breakChecking()) { platform::setBreakChecking(false); }
    ~BreakCheckingOff() { platform::setBreakChecking(saved_); }
    BreakCheckingOff(const BreakCheckingOff&) = delete;
    BreakCheckingOff& operator=(const BreakCheckingOff&) = delete;

private:
    bool saved_;
};

}  // namespace

std::uint8_t Console::getConsoleChar() {
    platform::KeyPress press{};
    {
        const BreakCheckingOff noBreak;
        press = keys_.waitKey();
    }
    if (InputObserver* observer = inputObserver()) {
        observer->consoleCharRead(press.charCode);
    }
    return press.charCode;
}

bool Console::consoleHasChar() { return keys_.hasKey(); }
