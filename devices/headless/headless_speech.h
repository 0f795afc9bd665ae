#pragma once
// A speech driver that speaks nothing and records every request it receives, in order, into the
// headless log. Whether a driver is there is the test's choice.

#include <array>
#include <cstdint>
#include <string_view>

#include "devices/headless/headless_log.h"
#include "platform/speech_driver.h"

namespace platform {

class HeadlessSpeechDriver final : public SpeechDriver {
  public:
    HeadlessSpeechDriver(HeadlessLog& log, bool present) : log_(log), present_(present) {}

    /// Detection is not a driver request and is not recorded.
    bool detect() override { return present_; }
    /// Returns what was last set for the mode (0 at start); modes other than 1 and 2 read 0.
    std::uint8_t queryMode(std::uint8_t mode) override;
    void setMode(std::uint8_t mode, std::uint8_t value) override;
    void speak(std::string_view sjisText) override;

  private:
    HeadlessLog& log_;
    bool present_;
    std::array<std::uint8_t, 2> modes_{};
};

}  // namespace platform
