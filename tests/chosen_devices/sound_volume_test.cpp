// The sound-volume setting scales the beeper's tunes and effects, and nothing else about them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "devices/audio/offline_audio_output.h"
#include "devices/audio/square_wave_generator.h"
#include "devices/audio/timeline_beeper.h"
#include "sound/beep_base.h"
#include "tests/support/rendered_tune.h"

namespace {

std::vector<float> renderAt(float volume) {
    return test_support::renderTune([](beep_base& player) { player.play("T(10)C3(4)E3(4)G3(4)"); }, 512,
                                    volume)
        .samples;
}

float peak(const std::vector<float>& samples) {
    float highest = 0.0f;
    for (const float s : samples) {
        highest = std::max(highest, std::abs(s));
    }
    return highest;
}

TEST(SoundVolume, ScalesEverySampleAndKeepsTheTiming) {
    const auto full = renderAt(1.0f);
    const auto half = renderAt(0.5f);
    const auto silent = renderAt(0.0f);
    ASSERT_GT(full.size(), 48'000u / 10);
    ASSERT_EQ(half.size(), full.size());
    ASSERT_EQ(silent.size(), full.size());
    // At full volume the tune's first note (C3, 560 Hz) is drawn at its loudness gain.
    EXPECT_NEAR(peak(full),
                platform::SquareWaveGenerator::AMPLITUDE * platform::SquareWaveGenerator::loudnessGain(560.0),
                0.01f);
    for (std::size_t i = 0; i < full.size(); ++i) {
        ASSERT_NEAR(half[i], full[i] * 0.5f, 1e-6f) << "sample " << i;
    }
    EXPECT_EQ(peak(silent), 0.0f);
}

}  // namespace
