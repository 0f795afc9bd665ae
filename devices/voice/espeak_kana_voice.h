#pragma once
// The embedded voice: the kana reading of a text, spoken by espeak-ng's Japanese voice.

#include <memory>
#include <string>
#include <string_view>

#include "devices/voice/espeak_synthesizer.h"
#include "devices/voice/sample_voice.h"
#include "reading/reading_converter.h"

namespace platform {

class EspeakKanaVoice final : public SampleVoice {
  public:
    EspeakKanaVoice(std::unique_ptr<reading::ReadingConverter> converter,
                    std::unique_ptr<EspeakSynthesizer> synthesizer)
        : converter_(std::move(converter)), synthesizer_(std::move(synthesizer)) {}

    /// Loads the dictionary, the lexicon (when found) and the voice; nothing when the
    /// dictionary or the voice is missing.
    static std::unique_ptr<EspeakKanaVoice> create();
    /// The same with a converter already loaded; nothing when it is null or the voice is missing.
    static std::unique_ptr<EspeakKanaVoice> create(std::unique_ptr<reading::ReadingConverter> converter);

    int sampleRateHz() const override { return synthesizer_->sampleRateHz(); }
    void render(std::string_view utf8Text, const SampleSink& sink) override;
    /// What espeak-ng is given for a text; empty when there is nothing to say.
    std::string synthesisInput(std::string_view utf8Text);
    reading::ReadingConverter& converter() { return *converter_; }
    EspeakSynthesizer& synthesizer() { return *synthesizer_; }

  private:
    std::unique_ptr<reading::ReadingConverter> converter_;
    std::unique_ptr<EspeakSynthesizer> synthesizer_;
};

}  // namespace platform
