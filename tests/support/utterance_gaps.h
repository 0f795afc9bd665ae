#pragma once
// Where utterances begin and end in what a device played. An utterance heard before is found
// again by its loudness, millisecond by millisecond, not by its samples: espeak-ng varies its
// pitch a little over time (its flutter runs on from one utterance to the next, wherever the
// last one stopped), so the same text never gives the same samples twice, and after a
// different amount of speech before it the opening samples differ by far more than rounding.
// How it rises and falls stays the same. The silence before an utterance reaches back to the
// last audible sample.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace test_support {

/// A sample is heard from this level on (of full scale).
constexpr float HEARD_LEVEL = 0.01f;

/// Samples of one step of the loudness: 1 ms at the output's 48 kHz.
constexpr std::size_t LOUDNESS_STEP = 48;

/// The same utterance correlates far above this with its loudness heard earlier (0.96 … 1,
/// whatever the pitch did); different speech stays far below.
constexpr double SAME_LOUDNESS = 0.9;

/// How far before its best placement by loudness an utterance may start.
constexpr std::size_t PLACEMENT_REACH = 5 * LOUDNESS_STEP;

/// The first utterance heard: from the first audible sample to the last one before a silence of
/// at least minSilence samples (or the end). Empty when nothing was heard.
inline std::span<const float> firstUtterance(std::span<const float> played, std::size_t minSilence) {
    std::size_t first = 0;
    while (first < played.size() && std::fabs(played[first]) < HEARD_LEVEL) {
        ++first;
    }
    if (first == played.size()) {
        return {};
    }
    std::size_t last = first;
    for (std::size_t at = first; at < played.size() && at - last < minSilence; ++at) {
        if (std::fabs(played[at]) >= HEARD_LEVEL) {
            last = at;
        }
    }
    return played.subspan(first, last + 1 - first);
}

/// Where the played samples say utterance again, at or after from, or nothing: the first stretch
/// whose loudness correlates with the utterance's by at least SAME_LOUDNESS. The loudness
/// places it to within a fraction of a step; its first audible sample is then the start, so
/// that a silence before it is measured whole. Where other sound runs right into it, a start up
/// to PLACEMENT_REACH early is heard sound, and the silence before it nothing, as it is.
inline std::optional<std::size_t> findUtterance(std::span<const float> played,
                                                std::span<const float> utterance, std::size_t from = 0) {
    const std::size_t steps = utterance.size() / LOUDNESS_STEP;
    if (steps < 2) {
        return std::nullopt;
    }
    // Sums of squares from the start, so that the loudness of any step costs one subtraction.
    std::vector<double> energy(played.size() + 1, 0.0);
    for (std::size_t at = 0; at < played.size(); ++at) {
        energy[at + 1] = energy[at] + static_cast<double>(played[at]) * played[at];
    }
    const auto loudness = [&](std::size_t at) {
        return std::sqrt((energy[at + LOUDNESS_STEP] - energy[at]) / LOUDNESS_STEP);
    };
    std::vector<double> wanted(steps);
    double wantedMean = 0;
    for (std::size_t k = 0; k < steps; ++k) {
        double sum = 0;
        for (std::size_t i = 0; i < LOUDNESS_STEP; ++i) {
            sum += static_cast<double>(utterance[k * LOUDNESS_STEP + i]) * utterance[k * LOUDNESS_STEP + i];
        }
        wanted[k] = std::sqrt(sum / LOUDNESS_STEP);
        wantedMean += wanted[k] / static_cast<double>(steps);
    }
    double wantedSpread = 0;
    for (double& value : wanted) {
        value -= wantedMean;
        wantedSpread += value * value;
    }
    const auto correlation = [&](std::size_t at) {
        double mean = 0;
        for (std::size_t k = 0; k < steps; ++k) {
            mean += loudness(at + k * LOUDNESS_STEP) / static_cast<double>(steps);
        }
        double product = 0;
        double spread = 0;
        for (std::size_t k = 0; k < steps; ++k) {
            const double value = loudness(at + k * LOUDNESS_STEP) - mean;
            product += value * wanted[k];
            spread += value * value;
        }
        return spread > 0 && wantedSpread > 0 ? product / std::sqrt(spread * wantedSpread) : 0.0;
    };
    const std::size_t span = steps * LOUDNESS_STEP;
    std::optional<std::size_t> best;
    double bestCorrelation = SAME_LOUDNESS;
    for (std::size_t at = from; at + span <= played.size(); ++at) {
        const double value = correlation(at);
        if (value >= bestCorrelation) {
            best = at;
            bestCorrelation = value;
        } else if (best && at > *best + LOUDNESS_STEP) {
            break;  // past the stretch that matched
        }
    }
    if (!best) {
        return std::nullopt;
    }
    std::size_t start = *best > from + PLACEMENT_REACH ? *best - PLACEMENT_REACH : from;
    while (start < *best && std::fabs(played[start]) < HEARD_LEVEL) {
        ++start;
    }
    return start;
}

/// Samples of silence right before position at: back to the last heard sample (or the start).
inline std::size_t silenceBefore(std::span<const float> played, std::size_t at) {
    std::size_t quiet = 0;
    while (at > quiet && std::fabs(played[at - quiet - 1]) < HEARD_LEVEL) {
        ++quiet;
    }
    return quiet;
}

}  // namespace test_support
