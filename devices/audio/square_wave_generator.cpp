#include "devices/audio/square_wave_generator.h"

#include <algorithm>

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

}  // namespace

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
    const std::size_t count = out.size();
    double phase = phase_;
    std::size_t i = 0;
    while (i < count) {
        // Between the steps the wave is flat: whole stretches are added at once.
        double flatUntil = -1.0;
        float level = 0.0f;
        if (phase >= dt && phase <= 0.5 - dt) {
            flatUntil = 0.5 - dt;
            level = amplitude_;
        } else if (phase >= 0.5 + dt && phase <= 1.0 - dt) {
            flatUntil = 1.0 - dt;
            level = -amplitude_;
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
                amplitude_ * static_cast<float>(sampleNearStep(phase, dt, toneContinues || i + 1 < count));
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
