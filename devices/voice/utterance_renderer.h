#pragma once
// One utterance from text to output samples: the voice's samples with the leading silence cut
// off (speech starts at its first audible sample), converted to the output rate, at the
// loudness set. The start is found in the voice's own samples, before the volume applies, so
// that a low volume makes speech quieter and never cuts its start.

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "devices/voice/resampler.h"
#include "devices/voice/sample_voice.h"

namespace platform {

/// A sample whose magnitude reaches this is audible (about −40 dB of full scale).
constexpr std::int16_t AUDIBLE_THRESHOLD = 328;

class UtteranceRenderer {
  public:
    /// Receives output samples at AUDIO_SAMPLE_RATE; returns false to stop.
    using OutputSink = std::function<bool(std::span<const float>)>;

    /// Nothing when the rate conversion cannot be set up.
    static std::unique_ptr<UtteranceRenderer> create(SampleVoice& voice);

    void render(std::string_view utf8Text, const OutputSink& sink);
    /// 0 … 100 percent of the voice's loudness (its amplitude), for what is rendered next.
    void setVolume(int percent);
    /// The whole utterance in memory, as ravik-speak --wav and the tests take it.
    std::vector<float> renderToMemory(std::string_view utf8Text);

  private:
    UtteranceRenderer(SampleVoice& voice, std::unique_ptr<Resampler> resampler)
        : voice_(voice), resampler_(std::move(resampler)) {}
    void applyGain();
    SampleVoice& voice_;
    std::unique_ptr<Resampler> resampler_;
    std::vector<float> converted_;
    float gain_ = 1.0F;
};

}  // namespace platform
