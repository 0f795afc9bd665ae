#include "devices/audio/square_wave_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio_output.h"

namespace platform {

namespace {

// PolyBLEP: the two samples around a step of the ideal wave are corrected by a polynomial
// approximation of a band-limited step, which removes most of the aliasing a bare step makes.
// x is the distance from the step in samples, normalised to -1..1; the corrections below are
// for a rising step of 2 (from -1 to +1).
double stepAfter(double x) {
    return -(1.0 - x) * (1.0 - x);
}  // 0 <= x < 1: just after the step
double stepBefore(double x) {
    return (x + 1.0) * (x + 1.0);
}  // -1 < x < 0: just before the step

/// The A-weighting of IEC 61672-1 as a power ratio at this frequency (1 at 1 kHz).
double aWeightingPower(double f) {
    constexpr double F1 = 20.598997;
    constexpr double F2 = 107.65265;
    constexpr double F3 = 737.86223;
    constexpr double F4 = 12194.217;
    constexpr double AT_1KHZ_DB = 2.0;  // the closed form below reads −2.0 dB at 1 kHz
    const double f2 = f * f;
    const double ra =
        F4 * F4 * f2 * f2 / ((f2 + F1 * F1) * std::sqrt((f2 + F2 * F2) * (f2 + F3 * F3)) * (f2 + F4 * F4));
    return ra * ra * std::pow(10.0, AT_1KHZ_DB / 10.0);
}

/// The A-weighted level, in dB of full scale, of a square wave of peak 1 at this pitch: the sum
/// of its odd harmonics (amplitude 4 / πk) up to half the output rate.
double squareWaveLevelDba(double pitchHz) {
    double power = 0.0;
    for (int k = 1; k * pitchHz < AUDIO_SAMPLE_RATE / 2.0; k += 2) {
        const double amplitude = 4.0 / (std::numbers::pi * k);
        power += amplitude * amplitude / 2.0 * aWeightingPower(k * pitchHz);
    }
    return 10.0 * std::log10(power);
}

}  // namespace

float SquareWaveGenerator::loudnessGain(double pitchHz) {
    if (pitchHz <= 0.0 || pitchHz >= HIGHEST_AUDIBLE_HZ) {
        return 1.0f;
    }
    const double atAmplitude = 20.0 * std::log10(AMPLITUDE) + squareWaveLevelDba(pitchHz);
    const double gainDb = std::min(LEVEL_DBA - atAmplitude, MOST_GAIN_DB);
    return static_cast<float>(std::pow(10.0, gainDb / 20.0));
}

float SquareWaveGenerator::levelFor(double pitchHz) {
    // A tune changes pitch a few times a second: the gain is worked out once per pitch.
    if (pitchHz != gainPitchHz_) {
        gainPitchHz_ = pitchHz;
        gain_ = loudnessGain(pitchHz);
    }
    return amplitude_ * gain_;
}

double SquareWaveGenerator::sampleNearStep(double phase, double dt, bool mayAnticipate) {
    double value = phase < 0.5 ? 1.0 : -1.0;
    // The rising step at phase 0 (none before the first sample of a tone after silence).
    if (phase < dt) {
        if (!fresh_) {
            value += stepAfter(phase / dt);
        }
    } else if (phase > 1.0 - dt && mayAnticipate) {
        value += stepBefore((phase - 1.0) / dt);
    }
    // The falling step at phase 0.5.
    const double shifted = phase < 0.5 ? phase + 0.5 : phase - 0.5;
    if (shifted < dt) {
        value -= stepAfter(shifted / dt);
    } else if (shifted > 1.0 - dt && mayAnticipate) {
        value -= stepBefore((shifted - 1.0) / dt);
    }
    fresh_ = false;
    return value;
}

void SquareWaveGenerator::renderTone(double pitchHz, std::span<float> out, bool toneContinues) {
    if (out.empty()) {
        return;
    }
    if (pitchHz <= 0.0 || pitchHz >= HIGHEST_AUDIBLE_HZ) {
        renderSilence();
        return;
    }
    const double dt = pitchHz / AUDIO_SAMPLE_RATE;
    const float amplitude = levelFor(pitchHz);
    const std::size_t count = out.size();
    double phase = phase_;
    std::size_t i = 0;
    while (i < count) {
        // Between the steps the wave is flat: whole stretches are added at once.
        double flatUntil = -1.0;
        float level = 0.0f;
        if (phase >= dt && phase <= 0.5 - dt) {
            flatUntil = 0.5 - dt;
            level = amplitude;
        } else if (phase >= 0.5 + dt && phase <= 1.0 - dt) {
            flatUntil = 1.0 - dt;
            level = -amplitude;
        }
        if (flatUntil >= 0.0) {
            const auto flat = std::min(count - i, static_cast<std::size_t>((flatUntil - phase) / dt) + 1);
            for (std::size_t end = i + flat; i < end; ++i) {
                out[i] += level;
            }
            phase += static_cast<double>(flat) * dt;
            fresh_ = false;
        } else {
            out[i] +=
                amplitude * static_cast<float>(sampleNearStep(phase, dt, toneContinues || i + 1 < count));
            phase += dt;
            ++i;
        }
        if (phase >= 1.0) {
            phase -= 1.0;
        }
    }
    phase_ = phase;
}

void SquareWaveGenerator::renderSilence() {
    phase_ = 0.0;
    fresh_ = true;
}

}  // namespace platform
