#pragma once
// The program's sound output as the user's system plays it: the desktop's sound server on a
// stream of RAVIK's own where one answers; else the sound card through ALSA on a stream of
// RAVIK's own; else SDL's audio device.

#include <memory>
#include <string>

#include "platform/audio_output.h"
#include "platform/diagnostics.h"

namespace platform {

struct SystemAudio {
    std::unique_ptr<AudioOutput> output;  ///< never null; closed when there is no sound
    std::string failure;                  ///< why there is no sound, when the output is closed
};

/// SDL_AUDIODRIVER, when set, says which way: "pulseaudio" or "pipewire" the sound server,
/// "alsa" ALSA, any other that SDL driver; unset, the sound server, then ALSA, then SDL. A
/// named device is the server's sink of that name or description, or ALSA's name for a
/// device, or SDL's. diagnostics: where the output chosen reports, for as long as it lives.
SystemAudio openSystemAudio(Diagnostics& diagnostics, const std::string& deviceName);

}  // namespace platform
