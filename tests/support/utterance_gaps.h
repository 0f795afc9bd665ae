#pragma once
// Where utterances begin and end in what a device played: an utterance's start is found by its
// opening samples, which are the same each time the voice says the same text, and the silence
// before it reaches back to the last audible sample.

#include <cmath>
#include <cstddef>
#include <optional>
#include <span>

namespace test_support {

/// A sample is heard from this level on (of full scale).
constexpr float HEARD_LEVEL = 0.01f;

/// The first position at or after from where the played samples repeat onset (to within the
/// rounding of the output), or nothing.
inline std::optional<std::size_t> findOnset(std::span<const float> played, std::span<const float> onset,
                                            std::size_t from = 0) {
    // The same utterance differs by a few thousandths where it starts mid-block after a cut.
    constexpr float SAME = 5e-3f;
    for (std::size_t at = from; at + onset.size() <= played.size(); ++at) {
        bool same = true;
        for (std::size_t k = 0; k < onset.size() && same; ++k) {
            same = std::fabs(played[at + k] - onset[k]) < SAME;
        }
        if (same) {
            return at;
        }
    }
    return std::nullopt;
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
