#pragma once
// Readable expectations and failure messages for the headless beeper's log, and the player on
// the headless beeper that the tune and effect tests share.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "devices/headless/headless_beeper.h"
#include "devices/headless/headless_log.h"
#include "devices/headless/virtual_clock.h"
#include "sound/beep_base.h"

namespace platform {

inline void PrintTo(const ToneEvent& tone, std::ostream* out) {
    *out << tone.frequencyHz << " Hz/" << tone.durationMs << " ms";
}
inline void PrintTo(const RestEvent& rest, std::ostream* out) {
    *out << "rest " << rest.durationMs << " ms";
}

}  // namespace platform

inline platform::HeadlessEvent tone(std::uint16_t frequencyHz, std::uint32_t durationMs) {
    return platform::ToneEvent{frequencyHz, durationMs};
}
inline platform::HeadlessEvent rest(std::uint32_t durationMs) {
    return platform::RestEvent{durationMs};
}

/// The program's player on the headless beeper, installed as `beeper` while a test runs, with
/// the events that one call sounds.
class HeadlessPlayerTest : public ::testing::Test {
  public:
    using Events = std::vector<platform::HeadlessEvent>;

  protected:
    void SetUp() override {
        player.emplace(device, 100);
        beeper = &*player;
    }
    void TearDown() override { beeper = nullptr; }

    template <typename Play>
    Events recording(Play play) {
        log.clear();
        play();
        return log.events();
    }

    platform::HeadlessLog log;
    platform::VirtualClock clock;
    platform::HeadlessBeeper device{log, clock};
    std::optional<beep_base> player;
};
