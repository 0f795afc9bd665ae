#include "app/non_stop.h"

#include <csignal>

#include "platform/break_checking.h"

namespace {

// What the signals did before the guard, kept for the whole run as the old interrupt vectors
// were, so that the destructor can put them back.
struct SavedSignal {
    int number;
    struct sigaction previous;
};
SavedSignal savedSignals[] = {{SIGINT, {}}, {SIGQUIT, {}}, {SIGTSTP, {}}};

}  // namespace

non_stop::non_stop(std::int16_t value) : value_(value) {
    (void)value_;
    platform::setBreakChecking(false);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (auto& saved : savedSignals) {
        sigaction(saved.number, &ignore, &saved.previous);
    }
}

non_stop::~non_stop() {
    for (auto& saved : savedSignals) {
        sigaction(saved.number, &saved.previous, nullptr);
    }
    platform::setBreakChecking(true);
}
