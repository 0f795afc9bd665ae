/*
 * Speaks a text by converting it to kana, rewriting that as espeak-ng input and synthesising it
 * into the caller's sink, blocking meanwhile.
 */
#include "devices/voice/espeak_kana_voice.h"

#include "reading/kana_phonemes.h"

namespace platform {

std::unique_ptr<EspeakKanaVoice> EspeakKanaVoice::create() {
    return create(reading::loadShippedConverter());
}

std::unique_ptr<EspeakKanaVoice> EspeakKanaVoice::create(
    std::unique_ptr<reading::ReadingConverter> converter) {
    // Checked first, so a null converter returns before the process's one synthesiser slot is
    // claimed.
    if (converter == nullptr) {
        return nullptr;
    }
    // Also null while another synthesiser is alive; the converter passed in is then destroyed.
    auto synthesizer = EspeakSynthesizer::create();
    if (synthesizer == nullptr) {
        return nullptr;
    }
    return std::make_unique<EspeakKanaVoice>(std::move(converter), std::move(synthesizer));
}

std::string EspeakKanaVoice::synthesisInput(std::string_view utf8Text) {
    return reading::kanaToEspeakInput(converter_->toKana(utf8Text));
}

void EspeakKanaVoice::render(std::string_view utf8Text, const SampleSink& sink) {
    const std::string input = synthesisInput(utf8Text);
    if (input.empty()) {
        return;
    }
    synthesizer_->synthesize(input, sink);
}

}  // namespace platform
