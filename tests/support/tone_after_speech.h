#pragma once
// A tone that waits for speech spoken elsewhere (through a speech server), played into a real
// output that has gone quiet: the wait watches the output's progress, and an output resting in
// silence must not look stalled, or the tone would be cut short or never wait.

#include <gtest/gtest.h>

#include <chrono>

#include "devices/audio/timeline_beeper.h"
#include "platform/audio_output.h"
#include "tests/support/sleeping_pump.h"

namespace test_support {

inline void expectToneWaitsForSpeechElsewhere(platform::AudioOutput& output) {
    using Clock = std::chrono::steady_clock;
    SleepingPump pump;
    platform::TimelineBeeper device(pump, output);
    const auto speechEnds = Clock::now() + std::chrono::milliseconds(1500);
    device.followSpeech([&] { return Clock::now() >= speechEnds; });
    device.toneOn(880);
    device.delayMs(20);
    device.toneOff();
    EXPECT_GE(Clock::now(), speechEnds) << "the tone did not wait for the speech";
}

}  // namespace test_support
