#include "devices/headless/headless_beeper.h"

// GCC 12 wrongly warns that the log's std::variant, when moved, may read the std::string of an
// alternative that is not held (maybe-uninitialized at -O2). The code here never holds one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace platform {

void HeadlessBeeper::toneOn(std::uint16_t frequencyHz) {
    toneOff();
    sounding_ = true;
    frequencyHz_ = frequencyHz;
    soundedMs_ = 0;
}

void HeadlessBeeper::toneOff() {
    if (sounding_) {
        log_.record(ToneEvent{frequencyHz_, soundedMs_});
        sounding_ = false;
    }
}

void HeadlessBeeper::delayMs(std::uint16_t milliseconds) {
    clock_.advanceMs(milliseconds);
    if (sounding_) {
        soundedMs_ += milliseconds;
    } else {
        log_.record(RestEvent{milliseconds});
    }
}

}  // namespace platform
