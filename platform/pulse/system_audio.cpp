/*
 * Tries the sound server first where the settings allow it, and otherwise hands back an SDL
 * output, opened or not.
 */
#include "platform/pulse/system_audio.h"

#include <cstdlib>
#include <string_view>

#include "platform/pulse/pulse_audio_output.h"
#include "platform/sdl/sdl_audio_output.h"

namespace platform {

SystemAudio openSystemAudio(const std::string& deviceName) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string_view chosen = driver != nullptr ? driver : "";
    if (deviceName.empty() && (chosen.empty() || chosen == "pulseaudio" || chosen == "pipewire")) {
        std::string whyNot;
        if (auto server = PulseAudioOutput::connect(whyNot)) {
            return {std::move(server), {}};
        }
    }
    // Also reached when the server connection fails: whyNot is dropped, and the failure returned
    // is the SDL output's own.
    auto device = std::make_unique<SdlAudioOutput>(deviceName);
    std::string failure = device->failure();
    return {std::move(device), std::move(failure)};
}

}  // namespace platform
