#pragma once
// Converts the synthesiser's 16-bit samples at its own rate to float samples at the output rate.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class Resampler {
  public:
    /// Nothing when the conversion cannot be set up.
    static std::unique_ptr<Resampler> create(int fromRateHz, int toRateHz);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    /// Drops whatever is held, for a new utterance.
    void reset();
    /// Appends the converted samples that are ready to out.
    void put(std::span<const std::int16_t> samples, std::vector<float>& out);
    /// Appends what is still held at the end of an utterance.
    void finish(std::vector<float>& out);

  private:
    struct Stream;
    explicit Resampler(std::unique_ptr<Stream> stream);
    void drain(std::vector<float>& out);
    std::unique_ptr<Stream> stream_;
};

}  // namespace platform
