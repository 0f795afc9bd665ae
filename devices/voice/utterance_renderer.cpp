/*
 * Turns text into output samples: blocks from the voice lose everything before the first audible
 * sample, then are resampled, scaled and handed to the sink. The resampler and converted_ are
 * reused by each render, so two renders must not overlap. A sink that keeps samples must copy
 * them, as renderToMemory does.
 */
#include "devices/voice/utterance_renderer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/audio_output.h"

namespace platform {

// The renderer keeps a reference to the voice, which must outlive it.
std::unique_ptr<UtteranceRenderer> UtteranceRenderer::create(SampleVoice& voice) {
    auto resampler = Resampler::create(voice.sampleRateHz(), AUDIO_SAMPLE_RATE);
    if (resampler == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<UtteranceRenderer>(new UtteranceRenderer(voice, std::move(resampler)));
}

void UtteranceRenderer::setVolume(int percent) {
    gain_ = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0F;
}

void UtteranceRenderer::applyGain() {
    if (gain_ != 1.0F) {
        for (float& sample : converted_) {
            sample *= gain_;
        }
    }
}

void UtteranceRenderer::render(std::string_view utf8Text, const OutputSink& sink) {
    resampler_->reset();
    bool audible = false;
    bool stopped = false;
    voice_.render(utf8Text, [&](std::span<const std::int16_t> samples) {
        if (!audible) {
            // In a block 0, 5, -400, 90 speech starts at -400; later quiet samples are kept, since
            // audible stays true.
            const auto first = std::find_if(samples.begin(), samples.end(),
                                            [](std::int16_t s) { return std::abs(s) >= AUDIBLE_THRESHOLD; });
            if (first == samples.end()) {
                return true;
            }
            audible = true;
            samples = samples.subspan(static_cast<std::size_t>(first - samples.begin()));
        }
        converted_.clear();
        resampler_->put(samples, converted_);
        applyGain();
        if (!converted_.empty() && !sink(converted_)) {
            stopped = true;
            return false;
        }
        return true;
    });
    // Fetches what the resampler still holds, or the last sounds would be lost; skipped after a
    // wholly silent utterance or a sink's refusal.
    if (audible && !stopped) {
        converted_.clear();
        resampler_->finish(converted_);
        applyGain();
        if (!converted_.empty()) {
            sink(converted_);
        }
    }
}

std::vector<float> UtteranceRenderer::renderToMemory(std::string_view utf8Text) {
    std::vector<float> all;
    render(utf8Text, [&all](std::span<const float> samples) {
        all.insert(all.end(), samples.begin(), samples.end());
        return true;
    });
    return all;
}

}  // namespace platform
