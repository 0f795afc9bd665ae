#pragma once
// Measures rendered beeper sound from its samples alone: where sound starts and stops, and the
// pitch of a square wave from the times of its edges. Used to check the renderer, not by it.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace test_support {

/// A stretch of sound: samples [start, start + length).
struct SoundRun {
    std::size_t start;
    std::size_t length;
    bool operator==(const SoundRun&) const = default;
};

/// The stretches of sound, separated by at least minimumSilence samples that are exactly 0
/// (the beeper renders silence as exact zeros; a single zero can occur inside a tone).
std::vector<SoundRun> soundRuns(std::span<const float> samples, std::size_t minimumSilence = 8);

/// The times, in samples, of the full-swing edges of a square wave (low to high or high to
/// low, not the half steps where a tone starts or stops). Each edge time is the centroid of
/// the sample differences that make it, which places a band-limited step exactly.
std::vector<double> squareWaveEdges(std::span<const float> samples);

/// The pitch of a square wave with a 50 % duty cycle from its edges (each half period is one
/// edge to the next); nothing when fewer than three edges lie inside.
std::optional<double> squareWavePitchHz(std::span<const float> samples, double sampleRate);

/// How far measured lies from reference, in cents (hundredths of a semitone).
double centsBetween(double measured, double reference);

}  // namespace test_support
