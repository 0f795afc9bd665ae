#pragma once
// Chooses the speech driver as the user's settings ask: the user's running speech-dispatcher,
// else the embedded engine into the given audio output, else none (the program then runs
// silently). The speech rate and volume apply to the embedded engine always and to
// speech-dispatcher only when the user set them.

#include <memory>

#include "devices/voice/cancellable_speech_driver.h"
#include "platform/audio_output.h"
#include "platform/diagnostics.h"
#include "settings/settings.h"

namespace platform {

/// What the composition root holds: the driver for the machine, cancel() for a key and
/// allHeard() for a tone that waits for the speech before it.
using SpeechService = CancellableSpeechDriver;

/// The output must outlive the service. The voice the user chose (settings.voice): Auto as
/// above; Builtin the embedded engine only; Speechd speech-dispatcher only; None silence. A
/// chosen voice that cannot be had is told to the diagnostics in one line, and the program runs
/// silently. A speech-dispatcher that fails later hands over to the embedded engine, and says so
/// there.
std::unique_ptr<SpeechService> makeSpeechService(Diagnostics& diagnostics, AudioOutput& output,
                                                 const settings::Settings& settings = {});

/// The embedded engine alone, or nothing when its dictionary, voice or output is missing.
std::unique_ptr<CancellableSpeechDriver> makeEmbeddedSpeechDriver(Diagnostics& diagnostics,
                                                                  AudioOutput& output,
                                                                  const settings::Settings& settings = {});

}  // namespace platform
