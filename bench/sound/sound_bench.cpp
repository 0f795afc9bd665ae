// Renders every effect and the farewell, pass and fail tunes through the real beeper device and
// its sample generator into memory, then measures the result from the samples alone: how far
// each stretch of sound starts or ends from where the tune puts it, how far each tone's pitch
// lies from the timer's pitch, and how much faster than real time it all renders.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "devices/audio/beeper_pitch.h"
#include "devices/audio/offline_audio_output.h"
#include "devices/audio/timeline_beeper.h"
#include "devices/headless/headless_beeper.h"
#include "sound/beep_base.h"
#include "sound/effects.h"
#include "sound/tune.h"
#include "tests/support/rendered_tune.h"
#include "tests/support/square_wave_measurement.h"

namespace {

// At 48000 samples a second; measure() and main() write that rate out as 48000.0, so the three
// have to change together.
constexpr std::size_t SAMPLES_PER_MS = 48;
constexpr std::size_t DEVICE_BLOCK_SAMPLES = 512;
constexpr int SPEED_REPETITIONS = 21;

using Play = std::function<void()>;

std::vector<Play> everything() {
    std::vector<Play> items;
    for (std::int16_t number = 0; number <= 40; ++number) {
        // Captured by value, since the lambda runs after the loop variable is gone; the tunes'
        // string_views below stay valid because they point into string literals.
        items.emplace_back([number] { playEffect(number); });
    }
    for (const std::string_view tune :
         {"T(200)E0(2)F0(1)G0(1)A0(1)B0(1)C1(4)", "T(100)C2(1)E2(1)G2(1)E2(1)C2(1)E2(1)G2(1)E2(1)",
          "T(200)C1(2)B0(2)A0(2)G0(2)F0(4)"}) {
        items.emplace_back([tune] { playTune(tune); });
    }
    return items;
}

/// What the item should sound as, from the headless beeper.
std::vector<platform::HeadlessEvent> reference(const Play& play) {
    platform::HeadlessLog log;
    platform::VirtualClock clock;
    platform::HeadlessBeeper device(log, clock);
    beep_base player(device, 100);
    // play() takes no arguments, so the player reaches it through beeper, which goes back to null
    // before player leaves scope.
    beeper = &player;
    play();
    beeper = nullptr;
    return log.events();
}

test_support::RenderedTune render(const Play& play) {
    return test_support::renderGlobalTune(play, DEVICE_BLOCK_SAMPLES);
}

struct Measures {
    std::size_t worstDurationErrorSamples = 0;
    double worstPitchErrorCents = 0.0;
    int tonesMeasured = 0;
    int tonesShorterThanAPeriod = 0;
};

// Subtracts the smaller from the larger because std::size_t would wrap: 3 and 5 give 2.
std::size_t distance(std::size_t a, std::size_t b) {
    return a > b ? a - b : b - a;
}

void measure(const std::vector<platform::HeadlessEvent>& events, const std::vector<float>& samples,
             Measures& m) {
    // Where the sound should be: tones laid end to end, back-to-back ones forming one run.
    std::vector<test_support::SoundRun> expected;
    std::size_t position = 0;
    bool previousSounded = false;
    for (const auto& event : events) {
        const auto* tone = std::get_if<platform::ToneEvent>(&event);
        const std::size_t length =
            (tone ? tone->durationMs : std::get<platform::RestEvent>(event).durationMs) * SAMPLES_PER_MS;
        if (tone != nullptr && length > 0) {
            const auto pitch =
                test_support::squareWavePitchHz(std::span(samples).subspan(position, length), 48000.0);
            if (pitch) {
                const double cents =
                    test_support::centsBetween(*pitch, platform::beeperPitchHz(tone->frequencyHz));
                m.worstPitchErrorCents = std::max(m.worstPitchErrorCents, std::fabs(cents));
                ++m.tonesMeasured;
            } else {
                ++m.tonesShorterThanAPeriod;
            }
            if (previousSounded) {
                expected.back().length += length;
            } else {
                expected.push_back({position, length});
            }
        }
        if (length > 0) {
            previousSounded = tone != nullptr;
        }
        position += length;
    }
    const auto runs = test_support::soundRuns(samples);
    if (runs.size() != expected.size()) {
        // A gap or a lost tone: count the whole sound as wrong.
        m.worstDurationErrorSamples = std::max(m.worstDurationErrorSamples, samples.size());
        return;
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        m.worstDurationErrorSamples =
            std::max({m.worstDurationErrorSamples, distance(runs[i].start, expected[i].start),
                      distance(runs[i].start + runs[i].length, expected[i].start + expected[i].length)});
    }
}

}  // namespace

int main() {
    const std::vector<Play> items = everything();
    Measures measures;
    for (const auto& play : items) {
        measure(reference(play), render(play).samples, measures);
    }

    std::vector<double> speeds;
    for (int repetition = 0; repetition < SPEED_REPETITIONS; ++repetition) {
        std::uint64_t audioSamples = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const auto& play : items) {
            audioSamples += render(play).timelineSamples;
        }
        const std::chrono::duration<double> work = std::chrono::steady_clock::now() - start;
        // Seconds of audio per second of work: 4800000 samples are 100 s, so rendering them in 0.5
        // s gives 200.
        speeds.push_back(static_cast<double>(audioSamples) / 48000.0 / work.count());
    }
    // The median: index 21 / 2 = 10 has ten values on each side, and only that element needs its
    // sorted place.
    std::nth_element(speeds.begin(), speeds.begin() + SPEED_REPETITIONS / 2, speeds.end());

    std::printf("tune-duration-error-samples: %zu\n", measures.worstDurationErrorSamples);
    std::printf("tune-pitch-error-cents: %.6f\n", measures.worstPitchErrorCents);
    std::printf("tune-pitch-tones-measured: %d\n", measures.tonesMeasured);
    std::printf("tune-pitch-tones-too-short-to-measure: %d\n", measures.tonesShorterThanAPeriod);
    std::printf("tune-render-speed-x: %.0f\n", speeds[SPEED_REPETITIONS / 2]);
    return 0;
}
