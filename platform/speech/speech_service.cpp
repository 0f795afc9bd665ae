#include "platform/speech/speech_service.h"

#include "platform/speech/embedded_speech_driver.h"
#include "platform/speech/espeak_kana_voice.h"
#include "platform/speech/speech_dispatcher_driver.h"

namespace platform {

std::unique_ptr<CancellableSpeechDriver> makeEmbeddedSpeechDriver(AudioOutput& output) {
    if (!output.isOpen()) {
        return nullptr;
    }
    auto voice = EspeakKanaVoice::create();
    if (voice == nullptr) {
        return nullptr;
    }
    auto engine = EmbeddedSpeechEngine::create(std::move(voice));
    if (engine == nullptr) {
        return nullptr;
    }
    return std::make_unique<EmbeddedSpeechDriver>(output, std::move(engine));
}

std::unique_ptr<SpeechService> makeSpeechService(AudioOutput& output) {
    if (auto dispatcher = SpeechDispatcherDriver::connect(
            ReadingConverter::create(IPADIC_UTF8_DIRECTORY, loadShippedLexicon()))) {
        return dispatcher;
    }
    if (auto embedded = makeEmbeddedSpeechDriver(output)) {
        return embedded;
    }
    return std::make_unique<NoSpeechDriver>();
}

}  // namespace platform
