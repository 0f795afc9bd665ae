#include "devices/voice/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace platform {

namespace {

// Input samples on each side of an output sample that the filter looks at.
constexpr std::size_t HALF_TAPS = 16;
// Rows of the tap table at most: rates whose ratio needs more fractions use the nearest row.
constexpr std::uint64_t MAX_PHASES = 4096;
// The pass band ends this far towards the lower rate's Nyquist frequency.
constexpr double CUTOFF = 0.95;
// Kaiser window shape: about 80 dB of stop band.
constexpr double KAISER_BETA = 8.0;
// An utterance that stops on a sound rather than on silence gets a decay this long after its
// last sample, so that it ends on silence without a click and loses nothing.
constexpr int DECAY_MS = 2;
// Below half of the smallest step of 16-bit audio: silence.
constexpr float SILENCE_LEVEL = 0.5f / 32768.0f;

double besselI0(double x) {
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

std::unique_ptr<Resampler> Resampler::create(int fromRateHz, int toRateHz) {
    if (fromRateHz <= 0 || toRateHz <= 0) {
        return nullptr;
    }
    const auto divisor = static_cast<std::uint64_t>(std::gcd(fromRateHz, toRateHz));
    const std::uint64_t up = static_cast<std::uint64_t>(toRateHz) / divisor;
    const std::uint64_t down = static_cast<std::uint64_t>(fromRateHz) / divisor;
    return std::unique_ptr<Resampler>(new Resampler(up, down,
                                                    static_cast<std::size_t>(std::min(up, MAX_PHASES)),
                                                    static_cast<std::size_t>(toRateHz * DECAY_MS / 1000)));
}

Resampler::Resampler(std::uint64_t up, std::uint64_t down, std::size_t phases, std::size_t decaySamples)
    : up_(up), down_(down), phases_(phases), taps_(phases * 2 * HALF_TAPS), decaySamples_(decaySamples) {
    // Cut-off relative to the input's Nyquist frequency: below the output's when going down.
    const double cutoff = CUTOFF * std::min(1.0, static_cast<double>(up) / static_cast<double>(down));
    const double windowNorm = besselI0(KAISER_BETA);
    for (std::size_t phase = 0; phase < phases_; ++phase) {
        const double fraction = static_cast<double>(phase) / static_cast<double>(phases_);
        float* row = &taps_[phase * 2 * HALF_TAPS];
        double sum = 0;
        for (std::size_t k = 0; k < 2 * HALF_TAPS; ++k) {
            // Tap k weighs input sample base − HALF_TAPS + 1 + k; the output lies at base + fraction.
            const double t = static_cast<double>(k) - static_cast<double>(HALF_TAPS - 1) - fraction;
            const double x = cutoff * t;
            const double sinc = x == 0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double r = t / static_cast<double>(HALF_TAPS);
            const double window = r * r < 1 ? besselI0(KAISER_BETA * std::sqrt(1 - r * r)) / windowNorm : 0.0;
            row[k] = static_cast<float>(sinc * window);
            sum += row[k];
        }
        // Unity gain for every fraction, so that a steady level stays steady.
        for (std::size_t k = 0; k < 2 * HALF_TAPS; ++k) {
            row[k] = static_cast<float>(row[k] / sum);
        }
    }
}

void Resampler::reset() {
    history_.clear();
    historyStart_ = 0;
    samplesIn_ = 0;
    nextOutput_ = 0;
    lastOutput_ = 0;
}

float Resampler::interpolate(std::uint64_t outputIndex) const {
    const std::uint64_t position = outputIndex * down_;
    const std::uint64_t base = position / up_;
    const std::uint64_t phase = (position % up_) * phases_ / up_;
    const float* row = &taps_[phase * 2 * HALF_TAPS];
    double sum = 0;
    for (std::size_t k = 0; k < 2 * HALF_TAPS; ++k) {
        // Input before the utterance and after its end is silence.
        const std::int64_t input =
            static_cast<std::int64_t>(base + k) - static_cast<std::int64_t>(HALF_TAPS - 1);
        if (input < static_cast<std::int64_t>(historyStart_) ||
            input >= static_cast<std::int64_t>(samplesIn_)) {
            continue;
        }
        sum += static_cast<double>(row[k]) * history_[static_cast<std::size_t>(input) - historyStart_];
    }
    return static_cast<float>(sum);
}

void Resampler::produceUntil(std::uint64_t outputEnd, std::vector<float>& out) {
    for (; nextOutput_ < outputEnd; ++nextOutput_) {
        lastOutput_ = interpolate(nextOutput_);
        out.push_back(lastOutput_);
    }
    // The input the next output sample still needs starts HALF_TAPS − 1 before its position.
    const std::uint64_t base = nextOutput_ * down_ / up_;
    const std::uint64_t needed = base >= HALF_TAPS - 1 ? base - (HALF_TAPS - 1) : 0;
    if (needed > historyStart_) {
        const std::uint64_t drop = std::min<std::uint64_t>(needed - historyStart_, history_.size());
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(drop));
        historyStart_ += drop;
    }
}

void Resampler::put(std::span<const std::int16_t> samples, std::vector<float>& out) {
    if (up_ == down_) {
        // The same rate: the samples as they are.
        for (const std::int16_t s : samples) {
            lastOutput_ = static_cast<float>(s) / 32768.0f;
            out.push_back(lastOutput_);
        }
        samplesIn_ += samples.size();
        nextOutput_ = samplesIn_;
        return;
    }
    for (const std::int16_t s : samples) {
        history_.push_back(static_cast<float>(s) / 32768.0f);
    }
    samplesIn_ += samples.size();
    // Output sample n is ready once the input HALF_TAPS past its position is there.
    if (samplesIn_ > HALF_TAPS) {
        produceUntil((samplesIn_ - 1 - HALF_TAPS) * up_ / down_ + 1, out);
    }
}

void Resampler::finish(std::vector<float>& out) {
    // As long as the input lasts, rounded to the nearest output sample.
    const std::uint64_t due = (samplesIn_ * up_ * 2 + down_) / (down_ * 2);
    produceUntil(due, out);
    if (std::abs(lastOutput_) >= SILENCE_LEVEL) {
        for (std::size_t i = 1; i <= decaySamples_; ++i) {
            out.push_back(lastOutput_ * static_cast<float>(decaySamples_ - i) /
                          static_cast<float>(decaySamples_));
        }
    }
    reset();
}

}  // namespace platform
