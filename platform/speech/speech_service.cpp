/*
 * Picks the speech driver from the voice setting, falling back step by step. Unless the setting is
 * None or Builtin, a running speech-dispatcher server is tried first; then comes the embedded
 * voice, which needs an open output, and last a driver without speech, so makeSpeechService never
 * returns null. makeEmbeddedSpeechDriver skips that choice and gives null when any part of the
 * embedded voice cannot be set up.
 */
#include "platform/speech/speech_service.h"

#include <cstdio>

#include "platform/speech/embedded_speech_driver.h"
#include "platform/speech/espeak_kana_voice.h"
#include "platform/speech/speech_dispatcher_driver.h"

namespace platform {

namespace {

std::unique_ptr<CancellableSpeechDriver> embeddedDriver(AudioOutput& output,
                                                        std::unique_ptr<ReadingConverter> converter) {
    if (!output.isOpen()) {
        return nullptr;
    }
    auto voice = EspeakKanaVoice::create(std::move(converter));
    if (voice == nullptr) {
        return nullptr;
    }
    auto engine = EmbeddedSpeechEngine::create(std::move(voice));
    if (engine == nullptr) {
        return nullptr;
    }
    return std::make_unique<EmbeddedSpeechDriver>(output, std::move(engine));
}

std::unique_ptr<ReadingConverter> loadConverter() {
    return ReadingConverter::create(IPADIC_UTF8_DIRECTORY, loadShippedLexicon());
}

}  // namespace

std::unique_ptr<CancellableSpeechDriver> makeEmbeddedSpeechDriver(AudioOutput& output) {
    return embeddedDriver(output, loadConverter());
}

std::unique_ptr<SpeechService> makeSpeechService(AudioOutput& output, const settings::Settings& settings) {
    const settings::Voice voice = settings.voice;
    if (voice == settings::Voice::None) {
        return std::make_unique<NoSpeechDriver>();
    }
    // The dictionary loads once, for whichever driver is chosen.
    auto converter = loadConverter();
    if (voice != settings::Voice::Builtin) {
        // The converter goes in by reference and is moved from only once a server has answered, so
        // after a null result it is still here for the embedded voice.
        if (auto dispatcher = SpeechDispatcherDriver::connect(converter)) {
            return dispatcher;
        }
        if (voice == settings::Voice::Speechd) {
            std::fputs("ravik: speech-dispatcher is not running; RAVIK runs without speech\n", stderr);
            return std::make_unique<NoSpeechDriver>();
        }
    }
    if (auto embedded = embeddedDriver(output, std::move(converter))) {
        return embedded;
    }
    // Only an explicit Builtin reports this failure; any other setting that gets here ends without
    // speech and without a message.
    if (voice == settings::Voice::Builtin) {
        std::fputs("ravik: the built-in voice cannot be loaded; RAVIK runs without speech\n", stderr);
    }
    return std::make_unique<NoSpeechDriver>();
}

}  // namespace platform
