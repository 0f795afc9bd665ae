/*
 * Starts SDL audio, opens one device and has SDL's audio thread pull sound through it. The
 * constructor hands SDL a pointer to the object, and fill turns each request into a span of floats
 * for the mixer. A failed start or open leaves device_ at 0 and SDL's message in failure_; the
 * destructor undoes just the steps that succeeded.
 */
#include "devices/sdl/sdl_audio_output.h"

#include <SDL.h>

#include <span>

#include "devices/alsa/quiet_alsa_errors.h"
#include "devices/sdl/sdl_hints.h"
#include "platform/translation.h"

namespace platform {

SdlAudioOutput::SdlAudioOutput(Diagnostics& diagnostics, const std::string& deviceName) {
    applySdlProcessHints();
    // Lives until the constructor returns, so it spans the driver's start and both open attempts.
    const QuietAlsaErrors quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure_ = SDL_GetError();
        return;
    }
    subsystemStarted_ = true;
    SDL_AudioSpec wanted{};
    wanted.freq = AUDIO_SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    // Asked only after the start: SDL names no current driver before it.
    const char* driver = SDL_GetCurrentAudioDriver();
    wanted.samples = blockSamplesFor(driver != nullptr ? driver : "");
    wanted.callback = &SdlAudioOutput::fill;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware wants, so the callback always
    // sees 48 kHz mono float.
    SDL_AudioSpec obtained{};
    if (!deviceName.empty()) {
        device_ = SDL_OpenAudioDevice(deviceName.c_str(), 0, &wanted, &obtained, 0);
        if (device_ == 0) {
            const std::string told = cli::fillIn(trRavik("audio device %s: %s; playing on the default one"),
                                                 {deviceName, SDL_GetError()});
            diagnostics.report(told);
        }
    }
    if (device_ == 0) {
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    }
    if (device_ == 0) {
        failure_ = SDL_GetError();
        return;
    }
    // SDL opens a device paused; fill is not called before this.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        // Returns only once the callback has finished; no source is touched after this.
        SDL_CloseAudioDevice(device_);
    }
    // Also reached when no device opened, so a successful start is still matched by one quit.
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::uint16_t SdlAudioOutput::blockSamplesFor(std::string_view driver) {
    return driver == "pulseaudio" || driver == "pipewire" ? SERVER_BLOCK_SAMPLES : BLOCK_SAMPLES;
}

void SdlAudioOutput::fill(void* userdata, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(userdata);
    // length counts bytes: 256 mono floats arrive as 1024 and give a span of 256.
    const std::span<float> out(reinterpret_cast<float*>(stream),
                               static_cast<std::size_t>(length) / sizeof(float));
    self->blockSamples_.store(out.size());
    self->mixer_.mix(out);
}

}  // namespace platform
