#pragma once
// The beeper of the headless machine: nothing sounds, every tone and rest is written to the log
// in order, and waiting moves the virtual clock on instead of taking time.

#include <cstdint>

#include "devices/headless/headless_log.h"
#include "devices/headless/virtual_clock.h"
#include "platform/beeper_device.h"

namespace platform {

class HeadlessBeeper final : public BeeperDevice {
  public:
    HeadlessBeeper(HeadlessLog& log, VirtualClock& clock) : log_(log), clock_(clock) {}

    /// Starts a tone; a tone still sounding is recorded first, as if it had been switched off.
    void toneOn(std::uint16_t frequencyHz) override;
    /// Records the tone that was sounding, with the time it sounded; nothing when none was.
    void toneOff() override;
    /// Moves the clock on; with the beeper off the delay is recorded as a rest.
    void delayMs(std::uint16_t milliseconds) override;

    bool isSounding() const { return sounding_; }

  private:
    HeadlessLog& log_;
    VirtualClock& clock_;
    bool sounding_ = false;
    std::uint16_t frequencyHz_ = 0;
    std::uint32_t soundedMs_ = 0;
};

}  // namespace platform
