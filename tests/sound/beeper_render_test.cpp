/*
 * Renders the beeper's sound into memory and checks the samples, so no sound card is needed. Tunes
 * run from the player through the timeline beeper to an output that takes one block at a time, and
 * the runs, pitches and peaks found there are compared with values worked out from a list of
 * tones. The pitch arithmetic, the square wave generator and the mixer are also driven directly.
 * Small fake outputs, pumps and sources control when a block is taken and when a wait ends in an
 * exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "devices/audio/audio_mixer.h"
#include "devices/audio/beeper_pitch.h"
#include "devices/audio/offline_audio_output.h"
#include "devices/audio/square_wave_generator.h"
#include "devices/audio/timeline_beeper.h"
#include "sound/beep_base.h"
#include "tests/support/rendered_tune.h"
#include "tests/support/sleeping_pump.h"
#include "tests/support/square_wave_measurement.h"

namespace {

// At 48 kHz a millisecond is exactly 48 samples, so a length in whole milliseconds is a whole
// number of samples and the runs can be compared without tolerance.
constexpr std::size_t SAMPLES_PER_MS = 48;

struct ExpectedTone {
    std::uint16_t frequencyHz;  // 0: a rest
    std::size_t durationMs;
};

/// Plays a tune on the real beeper device into memory and lets the device take what is left.
std::vector<float> render(std::string_view tune, std::size_t blockSamples = 512) {
    // And some silence after it.
    return test_support::renderTune([&](beep_base& player) { player.play(tune); }, blockSamples, 1.0f, 1)
        .samples;
}

/// The tones laid end to end; back-to-back tones form one run of sound.
std::vector<test_support::SoundRun> expectedRuns(const std::vector<ExpectedTone>& tones) {
    std::vector<test_support::SoundRun> runs;
    std::size_t position = 0;
    bool previousSounded = false;
    // A rest only moves the position on. {419, 20}, {0, 20}, {419, 40} gives runs of 960 samples
    // at 0 and 1920 samples at 1920; three 40 ms tones in a row give one run of 5760.
    for (const auto& t : tones) {
        const std::size_t length = t.durationMs * SAMPLES_PER_MS;
        if (t.frequencyHz != 0) {
            if (previousSounded) {
                runs.back().length += length;
            } else {
                runs.push_back({position, length});
            }
        }
        previousSounded = t.frequencyHz != 0;
        position += length;
    }
    return runs;
}

struct RenderCase {
    std::string_view tune;
    std::vector<ExpectedTone> tones;
};

void PrintTo(const RenderCase& c, std::ostream* out) {
    *out << '"' << c.tune << '"';
}

class RenderedTune : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderedTune, HasExactLengthsAndTheTimersPitch) {
    const auto& [tune, tones] = GetParam();
    // Neither 512 nor 333 divides any of the tone lengths used below (960, 1920, 4800 and 19200
    // samples), so block borders fall inside tones; the sound must not depend on where they fall.
    for (const std::size_t block : {std::size_t{512}, std::size_t{333}}) {
        const std::vector<float> samples = render(tune, block);
        EXPECT_EQ(test_support::soundRuns(samples), expectedRuns(tones)) << tune << " in blocks of " << block;

        std::size_t position = 0;
        for (const auto& t : tones) {
            const std::size_t length = t.durationMs * SAMPLES_PER_MS;
            if (t.frequencyHz != 0) {
                const auto pitch =
                    test_support::squareWavePitchHz(std::span(samples).subspan(position, length), 48000.0);
                ASSERT_TRUE(pitch.has_value()) << t.frequencyHz << " Hz in " << tune;
                // The target is the pitch the rounded divisor gives, not the nominal one: for 2240
                // Hz the divisor 1097.14 becomes 1097, which is 2240.29 Hz.
                EXPECT_LT(
                    std::fabs(test_support::centsBetween(*pitch, platform::beeperPitchHz(t.frequencyHz))),
                    0.5)
                    << t.frequencyHz << " Hz measured as " << *pitch << " in " << tune;
            }
            position += length;
        }
        const float peak = std::abs(*std::max_element(
            samples.begin(), samples.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
        // Each pitch at its own loudness gain: the tune peaks where its loudest-drawn tone does.
        float expectedPeak = 0.0f;
        for (const auto& t : tones) {
            if (t.frequencyHz != 0) {
                expectedPeak = std::max(expectedPeak, platform::SquareWaveGenerator::AMPLITUDE *
                                                          platform::SquareWaveGenerator::loudnessGain(
                                                              platform::beeperPitchHz(t.frequencyHz)));
            }
        }
        EXPECT_NEAR(peak, expectedPeak, 1e-6f);
    }
}

// A note's length times the tempo is its milliseconds: under T(10), G2(2) lasts 20 ms. The last
// tune sets no tempo and is expected at 100 ms a unit, so b0(4) lasts 400 ms.
INSTANTIATE_TEST_SUITE_P(Tunes, RenderedTune,
                         ::testing::Values(RenderCase{"T(10)C3(4)E3(4)G3(4)",
                                                      {{560, 40}, {705, 40}, {839, 40}}},
                                           RenderCase{"T(10)G2(2)R(2)G2(4)", {{419, 20}, {0, 20}, {419, 40}}},
                                           // Too low for a 16-bit divisor, b0 still sounds at its own 35 Hz.
                                           RenderCase{"b0(4)C5(1)", {{35, 400}, {2240, 100}}}));

TEST(BeeperPitch, IsTheTimerClockOverTheRoundedDivisor) {
    EXPECT_DOUBLE_EQ(platform::beeperPitchHz(2000), 2457600.0 / 1229);  // 1228.8 rounds up
    EXPECT_DOUBLE_EQ(platform::beeperPitchHz(70), 2457600.0 / 35109);
    EXPECT_DOUBLE_EQ(platform::beeperPitchHz(35), 2457600.0 / 70217);  // beyond 16 bits, kept whole
    EXPECT_DOUBLE_EQ(platform::beeperPitchHz(0), 0.0);
}

TEST(SquareWave, CarriesItsPhaseAcrossSegmentJoins) {
    std::vector<float> whole(1000, 0.0f);
    std::vector<float> pieces(1000, 0.0f);
    platform::SquareWaveGenerator one;
    one.renderTone(747.0, whole, false);
    platform::SquareWaveGenerator split;
    // The flag is true for each piece that another follows and false for the last. A period at 747
    // Hz is about 64.3 samples, so the cut at 337 lies inside a wave, and a phase restarted there
    // would show in the comparison.
    split.renderTone(747.0, std::span(pieces).first(337), true);
    split.renderTone(747.0, std::span(pieces).subspan(337, 1), true);
    split.renderTone(747.0, std::span(pieces).subspan(338), false);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        ASSERT_NEAR(whole[i], pieces[i], 1e-6f) << "sample " << i;
    }
}

TEST(SquareWave, StartsEachToneAfterSilenceAtFullLevelAndAddsNothingForSilence) {
    std::vector<float> out(200, 0.0f);
    platform::SquareWaveGenerator generator;
    generator.renderTone(1000.0, std::span(out).first(100), false);
    generator.renderSilence();
    generator.renderTone(1000.0, std::span(out).subspan(150), false);
    const float level =
        platform::SquareWaveGenerator::AMPLITUDE * platform::SquareWaveGenerator::loudnessGain(1000.0);
    EXPECT_FLOAT_EQ(out[0], level);
    EXPECT_FLOAT_EQ(out[150], level);
    EXPECT_TRUE(std::all_of(out.begin() + 100, out.begin() + 150, [](float s) { return s == 0.0f; }));
    // Inaudible pitches render as silence.
    std::vector<float> high(50, 0.0f);
    // 30 kHz lies above 24 kHz, the highest frequency that 48 kHz samples can carry.
    generator.renderTone(30000.0, high, false);
    EXPECT_TRUE(std::all_of(high.begin(), high.end(), [](float s) { return s == 0.0f; }));
}

/// An output without a device, and a pump that only adds up how long it was asked to wait.
struct NoDevice final : platform::AudioOutput {
    bool isOpen() const override { return false; }
    void addSource(platform::AudioSource&) override {
        ADD_FAILURE() << "nothing attaches to a closed output";
    }
    void removeSource(platform::AudioSource&) override {}
};
struct CountingPump final : platform::EventPump {
    void pump() override {}
    void waitFor(std::chrono::microseconds duration) override { waited += duration; }
    std::chrono::microseconds waited{0};
};

TEST(TimelineBeeper, WithoutADeviceTakesTheSameWallTimeSilently) {
    NoDevice output;
    CountingPump pump;
    platform::TimelineBeeper device(pump, output);
    beep_base player(device, 100);
    player.play("T(200)E0(2)F0(1)R(1)C1(4)");
    // Eight units at 200 ms: 2 + 1 + 1 + 4, the rest counted like a note.
    EXPECT_EQ(pump.waited, std::chrono::milliseconds(1600));
    EXPECT_FALSE(device.isPlaying());
}

/// Renders like a device, but the window is closed after a few waits.
struct ClosingWindow final : platform::EventPump {
    explicit ClosingWindow(platform::OfflineAudioOutput& output) : output(output) {}
    void pump() override {}
    void waitFor(std::chrono::microseconds) override {
        if (++waits > 3) {
            throw platform::PowerOff{};
        }
        output.renderBlock();
    }
    platform::OfflineAudioOutput& output;
    int waits = 0;
};

TEST(TimelineBeeper, ClosingTheWindowMidToneEndsTheWaitAndSilencesTheBeeper) {
    platform::OfflineAudioOutput output;
    ClosingWindow window(output);
    platform::TimelineBeeper device(window, output);
    device.toneOn(440);
    // No toneOff follows the exception, so leaving the wait this way must by itself stop the tone.
    EXPECT_THROW(device.delayMs(1000), platform::PowerOff);
    // Drops the blocks that hold the tone, so that the next block shows only what the beeper gives
    // after the exception.
    output.clear();
    output.renderBlock();
    const auto after = output.samples();
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float s) { return s == 0.0f; }));
}

struct ConstantSource final : platform::AudioSource {
    explicit ConstantSource(float level) : level(level) {}
    void mixInto(std::span<float> out) noexcept override {
        for (float& s : out) {
            s += level;
        }
    }
    bool holdsSound() const noexcept override { return true; }
    float level;
};

TEST(AudioMixer, SumsItsSourcesThroughASoftLimiter) {
    platform::AudioMixer mixer;
    ConstantSource beeperLevel(0.25f);
    ConstantSource speechLevel(0.2f);
    mixer.addSource(beeperLevel);
    mixer.addSource(speechLevel);
    // The 9.0 is stale content: mix must start from silence, or it would leak into the sum.
    std::vector<float> out(4, 9.0f);
    mixer.mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.45f) << "levels below the knee pass untouched";

    ConstantSource loud(1.5f);
    mixer.addSource(loud);
    // The plain sum is now 0.25 + 0.2 + 1.5 = 1.95, which the limiter must bring to between 0.9
    // and 1.
    mixer.mix(out);
    EXPECT_GT(out[0], 0.9f);
    EXPECT_LT(out[0], 1.0f) << "the sum never clips";

    mixer.removeSource(loud);
    mixer.removeSource(speechLevel);
    mixer.mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    EXPECT_FLOAT_EQ(platform::softLimit(-3.0f), -platform::softLimit(3.0f));
}

/// A source that holds the audio thread inside mixInto until it is let go.
struct HoldingSource final : platform::AudioSource {
    // Two flags hand control between threads: entered tells the test that mixing is under way, and
    // letGo ends the spin. They are atomic because different threads write and read them.
    void mixInto(std::span<float> out) noexcept override {
        entered = true;
        while (!letGo) {
            std::this_thread::yield();
        }
        out[0] += 1.0f;
    }
    bool holdsSound() const noexcept override { return false; }
    std::atomic<bool> entered{false};
    std::atomic<bool> letGo{false};
};

TEST(AudioMixer, RemovalWaitsForTheMixUnderWayAndTheMixNeverWaitsForTheRemoval) {
    platform::AudioMixer mixer;
    HoldingSource held;
    mixer.addSource(held);
    std::vector<float> out(4);
    std::thread audio([&] { mixer.mix(out); });
    // Removal may start only once the mix is inside the source; otherwise it could finish first
    // and nothing would be held.
    while (!held.entered) {
        std::this_thread::yield();
    }
    std::atomic<bool> removed{false};
    std::thread program([&] {
        mixer.removeSource(held);
        removed = true;
    });
    // Gives the program thread time to reach removeSource. If it is scheduled late, removed is
    // still false, so a slow machine cannot fail the check.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(removed) << "removeSource returned while the audio thread was still inside the source";
    // Must come before the joins: the audio thread spins until then, and the removal waits for
    // that thread.
    held.letGo = true;
    audio.join();
    program.join();
    EXPECT_TRUE(removed);
    EXPECT_FLOAT_EQ(out[0], platform::softLimit(1.0f));

    // Once removed, the source is never pulled again; its slot can be taken by another.
    held.entered = false;
    ConstantSource other(0.25f);
    mixer.addSource(other);
    // letGo is still true, so a source pulled by mistake would return and fail the check instead
    // of hanging the test.
    mixer.mix(out);
    EXPECT_FALSE(held.entered);
    EXPECT_FLOAT_EQ(out[0], 0.25f);
}

TEST(AudioMixer, RefusesASourceBeyondItsCapacity) {
    platform::AudioMixer mixer;
    std::vector<std::unique_ptr<ConstantSource>> owned;
    std::vector<std::reference_wrapper<ConstantSource>> sources;
    // Makes one source more than fits; the unique_ptrs keep each at a fixed address while the
    // vectors grow.
    for (std::size_t i = 0; i <= platform::AudioMixer::CAPACITY; ++i) {
        sources.emplace_back(*owned.emplace_back(std::make_unique<ConstantSource>(0.0f)));
    }
    for (std::size_t i = 0; i < platform::AudioMixer::CAPACITY; ++i) {
        mixer.addSource(sources[i]);
    }
    mixer.addSource(sources[0]);  // already attached: nothing changes
    EXPECT_THROW(mixer.addSource(sources.back()), std::length_error);
    // sources[3] is attached only if CAPACITY is at least 4. Freeing its slot must make room for
    // the source refused above.
    mixer.removeSource(sources[3]);
    EXPECT_NO_THROW(mixer.addSource(sources.back()));
}

}  // namespace

namespace {

/// Where the first sound lies in what was played; the size when all is silent.
std::size_t firstSound(std::span<const float> samples) {
    const auto found = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    return static_cast<std::size_t>(found - samples.begin());
}

TEST(TimelineBeeper, AToneWaitsUntilTheSpeechBeforeItHasBeenHeard) {
    constexpr std::size_t BLOCK = 512;
    for (const bool followsSpeech : {false, true}) {
        platform::OfflineAudioOutput output(BLOCK);  // every wait lets the device take a block
        platform::TimelineBeeper device(output, output);
        int asked = 0;
        if (followsSpeech) {
            device.followSpeech([&asked] { return ++asked > 20; });  // heard at the 21st look
        }
        device.toneOn(1000);
        device.delayMs(50);
        device.toneOff();
        device.delayMs(20);
        const std::size_t start = firstSound(output.samples());
        // With one look per 512-sample block, twenty refusals put the tone at sample 10240 or
        // later, about 213 ms in; the upper bound of 11264 leaves less than two blocks for
        // starting it.
        if (followsSpeech) {
            EXPECT_GE(start, 20 * BLOCK) << "the tone sounded under the speech";
            EXPECT_LT(start, 22 * BLOCK) << "the tone waited on after the speech was heard";
        } else {
            EXPECT_LT(start, BLOCK);
        }
    }
}

/// Open, but it never takes a block: a device that has stopped.
struct StoppedDevice final : platform::AudioOutput {
    // Being open sets this apart from NoDevice: the beeper has a device to wait for, but no
    // samples are ever pulled.
    bool isOpen() const override { return true; }
    void addSource(platform::AudioSource&) override {}
    void removeSource(platform::AudioSource&) override {}
};
using test_support::SleepingPump;

TEST(TimelineBeeper, AToneDoesNotWaitForSpeechThatAStoppedDeviceWillNeverPlay) {
    StoppedDevice output;
    SleepingPump pump;
    platform::TimelineBeeper device(pump, output);
    device.followSpeech([] { return false; });
    device.toneOn(1000);
    const auto start = std::chrono::steady_clock::now();
    device.delayMs(10);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The tone itself asks for 10 ms; the rest of the measured time is the beeper waiting for
    // speech before it gives up. Real time is needed here, since the device never moves on.
    EXPECT_GE(waited, std::chrono::milliseconds(400));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
}

TEST(TimelineBeeper, ClosingTheWindowWhileAToneWaitsForSpeechEndsTheWait) {
    platform::OfflineAudioOutput output;
    ClosingWindow window(output);
    platform::TimelineBeeper device(window, output);
    // Never true, so the wait for speech goes on until the window's fourth wait throws, and that
    // exception must reach the caller.
    device.followSpeech([] { return false; });
    device.toneOn(440);
    EXPECT_THROW(device.delayMs(100), platform::PowerOff);
}

}  // namespace
