#pragma once
// Converts the synthesiser's 16-bit samples at its own rate to float samples at the output rate:
// a windowed-sinc interpolator that keeps exact time (output sample n is input time n × from/to
// however the input comes in blocks) and hands out the whole utterance at its end, on silence.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class Resampler {
  public:
    /// Nothing for a rate that is not positive.
    static std::unique_ptr<Resampler> create(int fromRateHz, int toRateHz);

    /// Drops whatever is held, for a new utterance.
    void reset();
    /// Appends the converted samples that are ready to out.
    void put(std::span<const std::int16_t> samples, std::vector<float>& out);
    /// Appends the rest of the utterance: as many samples as its input lasts at the output rate,
    /// and, when it stops on a sound, a decay of two milliseconds to silence.
    void finish(std::vector<float>& out);

  private:
    Resampler(std::uint64_t up, std::uint64_t down, std::size_t phases, std::size_t decaySamples);
    float interpolate(std::uint64_t outputIndex) const;
    /// Converts up to output sample outputEnd.
    void produceUntil(std::uint64_t outputEnd, std::vector<float>& out);

    // Output sample n lies at input time n × down_ / up_.
    std::uint64_t up_;
    std::uint64_t down_;
    // Filter taps, phases_ rows of 2 × HALF_TAPS, one row per fraction of an input sample.
    std::size_t phases_;
    std::vector<float> taps_;
    // The input still needed, from input sample historyStart_ on.
    std::vector<float> history_;
    std::uint64_t historyStart_ = 0;
    std::uint64_t samplesIn_ = 0;
    std::uint64_t nextOutput_ = 0;
    // The decay after an utterance that stops on a sound, and the last sample handed out.
    std::size_t decaySamples_;
    float lastOutput_ = 0;
};

}  // namespace platform
