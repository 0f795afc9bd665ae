/*
 * Picks the voice the settings ask for and builds its driver. Unless the built-in voice or none is
 * chosen, a running speech-dispatcher server is tried first, and the embedded voice comes next if
 * the setting allows it. The one reading converter passes along this chain: a failed connection
 * leaves it here for the embedded voice, and a successful one keeps it until the server fails.
 */
#include "devices/voice/speech_service.h"

#include "devices/voice/embedded_speech_driver.h"
#include "devices/voice/espeak_kana_voice.h"
#include "devices/voice/speech_dispatcher_driver.h"
#include "platform/translation.h"

namespace platform {

namespace {

// Unset values stay unset up to the driver, because the two voices treat them differently: the
// server keeps the user's own setting, the embedded voice takes rate 0 and volume 100.
struct VoiceSettings {
    std::optional<int> rate;
    std::optional<int> volumePercent;
};

// Returns null when the output is closed or the voice or engine cannot be made. The converter is
// taken by value, so it is gone after a failure too.
std::unique_ptr<CancellableSpeechDriver> embeddedDriver(Diagnostics& diagnostics, AudioOutput& output,
                                                        std::unique_ptr<reading::ReadingConverter> converter,
                                                        VoiceSettings voiceSettings) {
    if (!output.isOpen()) {
        return nullptr;
    }
    auto voice = EspeakKanaVoice::create(std::move(converter));
    if (voice == nullptr) {
        return nullptr;
    }
    voice->synthesizer().setRate(voiceSettings.rate.value_or(0));
    auto engine = EmbeddedSpeechEngine::create(diagnostics, std::move(voice),
                                               voiceSettings.volumePercent.value_or(100));
    if (engine == nullptr) {
        return nullptr;
    }
    return std::make_unique<EmbeddedSpeechDriver>(output, std::move(engine));
}

std::unique_ptr<reading::ReadingConverter> loadConverter() {
    return reading::ReadingConverter::create(reading::IPADIC_UTF8_DIRECTORY, reading::loadShippedLexicon());
}

VoiceSettings voiceSettingsOf(const settings::Settings& settings) {
    return VoiceSettings{settings.speechRate, settings.speechVolume};
}

std::unique_ptr<SpeechDispatcherDriver> dispatcherDriver(
    Diagnostics& diagnostics, AudioOutput& output, std::unique_ptr<reading::ReadingConverter>& converter,
    VoiceSettings voiceSettings) {
    const auto address = SsipConnection::defaultAddress();
    if (!address) {
        return nullptr;
    }
    SpeechDispatcherOptions options;
    options.rate = voiceSettings.rate;
    options.volumePercent = voiceSettings.volumePercent;
    // The built-in voice is built only if the server fails, from the dictionary it leaves.
    auto fallback = [&diagnostics, &output,
                     voiceSettings](std::unique_ptr<reading::ReadingConverter> leftConverter) {
        return embeddedDriver(diagnostics, output, std::move(leftConverter), voiceSettings);
    };
    return SpeechDispatcherDriver::connect(diagnostics, *address, converter, options, fallback);
}

}  // namespace

// May return null, unlike makeSpeechService, which puts a NoSpeechDriver in place of a voice it
// cannot build.
std::unique_ptr<CancellableSpeechDriver> makeEmbeddedSpeechDriver(Diagnostics& diagnostics,
                                                                  AudioOutput& output,
                                                                  const settings::Settings& settings) {
    return embeddedDriver(diagnostics, output, loadConverter(), voiceSettingsOf(settings));
}

std::unique_ptr<SpeechService> makeSpeechService(Diagnostics& diagnostics, AudioOutput& output,
                                                 const settings::Settings& settings) {
    const settings::Voice voice = settings.voice;
    if (voice == settings::Voice::None) {
        return std::make_unique<NoSpeechDriver>();
    }
    const VoiceSettings voiceSettings = voiceSettingsOf(settings);
    // The dictionary loads once, for whichever driver is chosen.
    auto converter = loadConverter();
    if (voice != settings::Voice::Builtin) {
        if (auto dispatcher = dispatcherDriver(diagnostics, output, converter, voiceSettings)) {
            return dispatcher;
        }
        // Choosing the server rules out the embedded voice only at startup; a server lost later is
        // still replaced through the fallback.
        if (voice == settings::Voice::Speechd) {
            diagnostics.report(trRavik("speech-dispatcher is not running; RAVIK runs without speech"));
            return std::make_unique<NoSpeechDriver>();
        }
    }
    if (auto embedded = embeddedDriver(diagnostics, output, std::move(converter), voiceSettings)) {
        return embedded;
    }
    // With neither voice named in the settings, the program goes silent without a message.
    if (voice == settings::Voice::Builtin) {
        diagnostics.report(trRavik("the built-in voice cannot be loaded; RAVIK runs without speech"));
    }
    return std::make_unique<NoSpeechDriver>();
}

}  // namespace platform
