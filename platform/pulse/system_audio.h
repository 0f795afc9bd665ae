#pragma once
// The program's sound output as the user's system plays it: the desktop's sound server on a
// stream of RAVIK's own where one answers, SDL's audio device otherwise.

#include <memory>
#include <string>

#include "platform/audio_output.h"

namespace platform {

struct SystemAudio {
    std::unique_ptr<AudioOutput> output;  ///< never null; closed when there is no sound
    std::string failure;                  ///< why there is no sound, when the output is closed
};

/// A named device is one of SDL's names and is opened through SDL. Otherwise the sound server
/// is used unless SDL_AUDIODRIVER names another driver.
SystemAudio openSystemAudio(const std::string& deviceName);

}  // namespace platform
