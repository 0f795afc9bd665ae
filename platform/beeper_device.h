#pragma once
// The PC-9801 beeper and its millisecond timer, as the tune player uses them.

#include <cstdint>

namespace platform {

class BeeperDevice {
  public:
    virtual ~BeeperDevice() = default;
    /// The beeper starts sounding at this pitch.
    virtual void toneOn(std::uint16_t frequencyHz) = 0;
    /// The beeper stops; its pitch goes back to 2000 Hz.
    virtual void toneOff() = 0;
    /// Returns once this many milliseconds of sound (or silence) have been played; 0 at once.
    virtual void delayMs(std::uint16_t milliseconds) = 0;
};

}  // namespace platform
