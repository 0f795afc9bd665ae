/*
 * Locates stretches of sound by looking for long enough rows of exact zeros, and derives a square
 * wave's pitch from edges placed between samples. The pitch rests on the edge times alone and does
 * not use the sound runs. No state is kept between calls.
 */
#include "tests/support/square_wave_measurement.h"

#include <algorithm>
#include <cmath>

namespace test_support {

std::vector<SoundRun> soundRuns(std::span<const float> samples, std::size_t minimumSilence) {
    std::vector<SoundRun> runs;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (samples[i] == 0.0f) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t lastSound = i;
        std::size_t zeros = 0;
        // A run ends at minimumSilence zeros in a row; shorter gaps stay inside it and trailing
        // zeros are not counted. With minimumSilence 2, the samples 1 0 1 0 0 1 give {0, 3} and
        // {5, 1}.
        for (; i < samples.size() && zeros < minimumSilence; ++i) {
            if (samples[i] == 0.0f) {
                ++zeros;
            } else {
                zeros = 0;
                lastSound = i;
            }
        }
        runs.push_back({start, lastSound + 1 - start});
        i = lastSound + 1;
    }
    return runs;
}

std::vector<double> squareWaveEdges(std::span<const float> samples) {
    std::vector<double> edges;
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    if (peak == 0.0f) {
        return edges;
    }
    std::size_t n = 1;
    while (n < samples.size()) {
        const double difference = double{samples[n]} - double{samples[n - 1]};
        if (difference == 0.0) {
            ++n;
            continue;
        }
        // One edge: consecutive differences of one sign. Its time is their centroid, each
        // difference sitting halfway between its two samples.
        const bool rising = difference > 0.0;
        const bool cutAtStart = n == 1;
        double sum = 0.0;
        double weighted = 0.0;
        for (; n < samples.size(); ++n) {
            const double d = double{samples[n]} - double{samples[n - 1]};
            if (d == 0.0 || (d > 0.0) != rising) {
                break;
            }
            sum += d;
            weighted += d * (static_cast<double>(n) - 0.5);
        }
        // An edge cut by either end of the samples cannot be placed: it is left out.
        const bool cutAtEnd = n == samples.size();
        // A full swing sums to about 2 × peak and a step from or to silence to about peak, so 1.5
        // × peak tells them apart.
        if (!cutAtStart && !cutAtEnd && std::fabs(sum) > 1.5 * peak) {
            edges.push_back(weighted / sum);
        }
    }
    return edges;
}

std::optional<double> squareWavePitchHz(std::span<const float> samples, double sampleRate) {
    const std::vector<double> edges = squareWaveEdges(samples);
    if (edges.size() < 3) {
        return std::nullopt;
    }
    const double halfPeriods = static_cast<double>(edges.size() - 1);
    // n edges bound n - 1 half periods: edges at 10, 34 and 58 at 48000 Hz give 48000 × 2 / (2 ×
    // 48) = 1000 Hz.
    return sampleRate * halfPeriods / (2.0 * (edges.back() - edges.front()));
}

double centsBetween(double measured, double reference) {
    return 1200.0 * std::log2(measured / reference);
}

}  // namespace test_support
