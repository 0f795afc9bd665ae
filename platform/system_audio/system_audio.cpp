#include "platform/system_audio/system_audio.h"

#include <cstdlib>
#include <string_view>

#include "platform/alsa/alsa_audio_output.h"
#include "platform/alsa/quiet_alsa_errors.h"
#include "platform/pulse/pulse_audio_output.h"
#include "platform/sdl/sdl_audio_output.h"

namespace platform {

SystemAudio openSystemAudio(const std::string& deviceName) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string_view chosen = driver != nullptr ? driver : "";
    std::string whyNot;
    if (deviceName.empty() && (chosen.empty() || chosen == "pulseaudio" || chosen == "pipewire")) {
        if (auto server = PulseAudioOutput::connect(whyNot)) {
            return {std::move(server), {}};
        }
    }
    // A named device is first taken as ALSA's name for it (as aplay -L lists them), then as
    // SDL's.
    if (chosen.empty() || chosen == "alsa") {
        // Without a sound card ALSA says so in several lines of its own; the program says it
        // once, if SDL finds nothing either.
        const QuietAlsaErrors quiet;
        if (auto card = AlsaAudioOutput::open(deviceName, whyNot)) {
            return {std::move(card), {}};
        }
    }
    auto device = std::make_unique<SdlAudioOutput>(deviceName);
    std::string failure = device->failure();
    return {std::move(device), std::move(failure)};
}

}  // namespace platform
