// Loudness as a listener hears it: the A-weighting filter the measurements use, every pitch of
// the beeper at one A-weighted level, and the tunes beside the built-in voice at the default
// volumes.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "devices/audio/square_wave_generator.h"
#include "devices/voice/espeak_kana_voice.h"
#include "devices/voice/utterance_renderer.h"
#include "platform/audio_output.h"
#include "tests/support/a_weighting.h"

namespace {

constexpr double RATE = platform::AUDIO_SAMPLE_RATE;

std::vector<float> sine(double hz, double seconds, float amplitude) {
    std::vector<float> out(static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = amplitude *
                 static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / RATE));
    }
    return out;
}

std::vector<float> squareWave(double hz, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * RATE), 0.0f);
    platform::SquareWaveGenerator generator;
    generator.renderTone(hz, out, false);
    return out;
}

struct Weight {
    double hz;
    double db;         // IEC 61672-1, table 3
    double tolerance;  // ours; near the top of the band, class 1 allows +1.5 (8 kHz) and +2 (10 kHz)
};

TEST(AWeighting, FollowsTheStandardsTable) {
    const test_support::AWeighting weighting(RATE);
    for (const Weight& w :
         {Weight{31.5, -39.4, 0.3}, Weight{63, -26.2, 0.3}, Weight{100, -19.1, 0.3}, Weight{250, -8.6, 0.3},
          Weight{500, -3.2, 0.3}, Weight{1000, 0.0, 0.05}, Weight{2000, 1.2, 0.3}, Weight{4000, 1.0, 0.3},
          Weight{8000, -1.1, 0.8}, Weight{10000, -2.5, 0.8}}) {
        EXPECT_NEAR(weighting.gainDb(w.hz), w.db, w.tolerance) << w.hz << " Hz";
    }
    // The level of sounding stretches: a full-scale 1 kHz sine reads −3 dB whatever silence
    // surrounds it, a 100 Hz one 19 dB less.
    std::vector<float> withPause = sine(1000, 0.5, 1.0f);
    withPause.resize(withPause.size() * 3, 0.0f);
    EXPECT_NEAR(test_support::aWeightedLevelDb(withPause, RATE), -3.0, 0.1);
    EXPECT_NEAR(test_support::aWeightedLevelDb(sine(100, 0.5, 1.0f), RATE), -3.0 - 19.1, 0.3);
}

TEST(BeeperLoudness, EveryPitchOfTheTunesSoundsAtTheOneLevel) {
    // From the wrong key's buzz (70 Hz) to the highest tunes' notes, and the right key's tick.
    for (const double hz : {70.0, 88.0, 132.0, 176.0, 264.0, 396.0, 560.0, 839.0, 2240.0}) {
        EXPECT_NEAR(test_support::aWeightedLevelDb(squareWave(hz, 0.5), RATE),
                    platform::SquareWaveGenerator::LEVEL_DBA, 0.3)
            << hz << " Hz";
    }
    // A pitch too low to reach it is raised only so far, never past the limiter's knee.
    EXPECT_FLOAT_EQ(platform::SquareWaveGenerator::loudnessGain(35.0),
                    static_cast<float>(std::pow(10.0, platform::SquareWaveGenerator::MOST_GAIN_DB / 20.0)));
}

TEST(BeeperLoudness, TheVoiceAtItsDefaultVolumeStandsWithinTwoDecibelsOfTheTunes) {
    auto voice = platform::EspeakKanaVoice::create();
    auto renderer = voice != nullptr ? platform::UtteranceRenderer::create(*voice) : nullptr;
    if (renderer == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed";
    }
    std::vector<float> speech;
    for (const std::string text : {"さあ頑張ろう", "ｴｽ", "ｽﾍﾟｰｽ", "記録はどうかな", "ｺﾞｳｶｸ", "ｻﾞﾝﾈﾝﾃﾞｼﾀ"}) {
        const std::vector<float> said = renderer->renderToMemory(text);
        speech.insert(speech.end(), said.begin(), said.end());
    }
    EXPECT_NEAR(test_support::aWeightedLevelDb(speech, RATE), platform::SquareWaveGenerator::LEVEL_DBA, 2.0);
}

}  // namespace
