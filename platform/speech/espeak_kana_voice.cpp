/*
 * Speaks Japanese text by turning it into kana with the reading converter and passing that to the
 * eSpeak synthesizer, which delivers the samples to the caller's sink.
 */
#include "platform/speech/espeak_kana_voice.h"

namespace platform {

ReadingLexicon loadShippedLexicon() {
    if (const auto file = findReadingLexicon()) {
        if (auto lexicon = ReadingLexicon::load(*file)) {
            return std::move(*lexicon);
        }
    }
    // A lexicon that is missing or does not load is no error: an empty one takes its place.
    return ReadingLexicon{};
}

std::unique_ptr<EspeakKanaVoice> EspeakKanaVoice::create() {
    return create(ReadingConverter::create(IPADIC_UTF8_DIRECTORY, loadShippedLexicon()));
}

std::unique_ptr<EspeakKanaVoice> EspeakKanaVoice::create(std::unique_ptr<ReadingConverter> converter) {
    // A null converter, which the other create() may pass on, ends here before a synthesizer is
    // made.
    if (converter == nullptr) {
        return nullptr;
    }
    auto synthesizer = EspeakSynthesizer::create();
    if (synthesizer == nullptr) {
        return nullptr;
    }
    return std::make_unique<EspeakKanaVoice>(std::move(converter), std::move(synthesizer));
}

void EspeakKanaVoice::render(std::string_view utf8Text, const SampleSink& sink) {
    const std::string kana = converter_->toKana(utf8Text);
    if (kana.empty()) {
        return;
    }
    synthesizer_->synthesize(kana, sink);
}

}  // namespace platform
