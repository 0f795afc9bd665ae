#include "devices/system_audio/system_audio.h"

#include <cstdlib>
#include <string_view>

#include "devices/alsa/alsa_audio_output.h"
#include "devices/alsa/quiet_alsa_errors.h"
#include "devices/pulse/pulse_audio_output.h"
#include "devices/sdl/sdl_audio_output.h"

namespace platform {

SystemAudio openSystemAudio(const std::string& deviceName) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string_view chosen = driver != nullptr ? driver : "";
    // A named device is the sound server's sink of that name or description, else ALSA's name
    // for a device (as aplay -L lists them), else SDL's.
    if (chosen.empty() || chosen == "pulseaudio" || chosen == "pipewire") {
        if (auto server = PulseAudioOutput::connect(deviceName)) {
            // A server that stops answering hands the sound to the card; without one, nowhere.
            if (chosen.empty()) {
                (*server)->setFallback([deviceName]() -> std::unique_ptr<AudioOutput> {
                    const QuietAlsaErrors quiet;
                    auto card = AlsaAudioOutput::open(deviceName);
                    return card ? std::move(card).value() : nullptr;
                });
            }
            return {std::move(server).value(), {}};
        }
    }
    if (chosen.empty() || chosen == "alsa") {
        // Without a sound card ALSA says so in several lines of its own; the program says it
        // once, if SDL finds nothing either.
        const QuietAlsaErrors quiet;
        if (auto card = AlsaAudioOutput::open(deviceName)) {
            return {std::move(card).value(), {}};
        }
    }
    auto device = std::make_unique<SdlAudioOutput>(deviceName);
    std::string failure = device->failure();
    return {std::move(device), std::move(failure)};
}

}  // namespace platform
