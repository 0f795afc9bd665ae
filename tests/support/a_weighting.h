#pragma once
// Loudness as a listener hears it: the A-weighting of IEC 61672-1 as a digital filter at the
// output rate, and the A-weighted level of a sound over the stretches where it sounds.
//
// The filter is the standard analogue one, H(s) = k·s⁴ / ((s + ω1)² (s + ω2)(s + ω3)(s + ω4)²)
// with poles at 20.598997, 107.65265, 737.86223 and 12194.217 Hz, made digital one first-order
// section at a time by the bilinear transform, each pole frequency pre-warped so that it lands
// where it belongs; k makes the gain 0 dB at 1 kHz.

#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <span>
#include <vector>

namespace test_support {

class AWeighting {
  public:
    explicit AWeighting(double sampleRateHz) : rate_(sampleRateHz) {
        constexpr std::array<double, 6> POLES_HZ{20.598997, 20.598997, 107.65265,
                                                 737.86223, 12194.217, 12194.217};
        // Sections 0, 1, 4 and 5 carry one of the four zeros at s = 0 each: s / (s + ω).
        constexpr std::array<bool, 6> WITH_ZERO{true, true, false, false, true, true};
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            sections_[i] = section(POLES_HZ[i], WITH_ZERO[i]);
        }
        gain_ = 1.0 / std::abs(response(1000.0));
    }

    /// The filter's gain at this frequency, in dB.
    double gainDb(double frequencyHz) const {
        return 20.0 * std::log10(gain_ * std::abs(response(frequencyHz)));
    }

    /// The samples weighted (the filter starts at rest).
    std::vector<double> filter(std::span<const float> samples) const {
        std::vector<double> out(samples.begin(), samples.end());
        for (const Section& s : sections_) {
            double x1 = 0.0;
            double y1 = 0.0;
            for (double& value : out) {
                const double y = s.b0 * value + s.b1 * x1 - s.a1 * y1;
                x1 = value;
                y1 = y;
                value = y;
            }
        }
        for (double& value : out) {
            value *= gain_;
        }
        return out;
    }

  private:
    struct Section {
        double b0;
        double b1;
        double a1;
    };

    Section section(double poleHz, bool withZero) const {
        const double c = 2.0 * rate_;
        // Pre-warped: the digital pole then has the analogue one's frequency.
        const double omega = c * std::tan(std::numbers::pi * poleHz / rate_);
        const double norm = c + omega;
        if (withZero) {
            return {c / norm, -c / norm, (omega - c) / norm};
        }
        return {1.0 / norm, 1.0 / norm, (omega - c) / norm};
    }

    std::complex<double> response(double frequencyHz) const {
        const std::complex<double> z = std::polar(1.0, 2.0 * std::numbers::pi * frequencyHz / rate_);
        const std::complex<double> zInverse = 1.0 / z;
        std::complex<double> h = 1.0;
        for (const Section& s : sections_) {
            h *= (s.b0 + s.b1 * zInverse) / (1.0 + s.a1 * zInverse);
        }
        return h;
    }

    double rate_;
    std::array<Section, 6> sections_{};
    double gain_ = 1.0;
};

/// Frames of 20 ms count towards the level only while the sound is on: an unweighted level of at
/// least −50 dBFS. The pauses inside speech and between notes do not lower it.
constexpr double SOUNDING_FRAME_SECONDS = 0.020;
constexpr double SOUNDING_FRAME_MIN_DBFS = -50.0;

/// The A-weighted level of the sounding frames, in dB relative to full scale (a full-scale
/// 1 kHz sine reads −3 dB); −infinity when nothing sounds.
inline double aWeightedLevelDb(std::span<const float> samples, double sampleRateHz) {
    const AWeighting weighting(sampleRateHz);
    const std::vector<double> weighted = weighting.filter(samples);
    const auto frame = static_cast<std::size_t>(SOUNDING_FRAME_SECONDS * sampleRateHz);
    const double minPower = std::pow(10.0, SOUNDING_FRAME_MIN_DBFS / 10.0);
    double power = 0.0;
    std::size_t counted = 0;
    for (std::size_t start = 0; start + frame <= samples.size(); start += frame) {
        double plain = 0.0;
        double heard = 0.0;
        for (std::size_t i = start; i < start + frame; ++i) {
            plain += static_cast<double>(samples[i]) * samples[i];
            heard += weighted[i] * weighted[i];
        }
        if (plain / static_cast<double>(frame) >= minPower) {
            power += heard;
            counted += frame;
        }
    }
    return counted == 0 ? -INFINITY : 10.0 * std::log10(power / static_cast<double>(counted));
}

}  // namespace test_support
