#pragma once
// Something that turns a text into 16-bit samples at its own rate: the reading conversion and
// espeak-ng in the program, a scripted stand-in in tests.

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace platform {

class SampleVoice {
  public:
    /// Receives each block of samples; returns false to stop.
    using SampleSink = std::function<bool(std::span<const std::int16_t>)>;

    virtual ~SampleVoice() = default;
    virtual int sampleRateHz() const = 0;
    /// Speaks a UTF-8 display text into the sink, blocking until done or stopped.
    virtual void render(std::string_view utf8Text, const SampleSink& sink) = 0;
};

}  // namespace platform
