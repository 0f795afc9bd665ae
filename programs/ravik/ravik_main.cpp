// RAVIK on the real machine: the SDL window and keyboard, SDL audio for the beeper and speech,
// the system clock. Started by the launcher in the learner's data folder.

#include <cstdio>
#include <exception>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "platform/audio/timeline_beeper.h"
#include "platform/calendar_clock.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_key_buffer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/speech/speech_service.h"

int main(int /*argc*/, char** argv) {
    try {
        platform::SdlWindow window;
        platform::SdlKeyBuffer keys(window);
        platform::SdlAudioOutput audio;
        platform::TimelineBeeper beeperDevice(window, audio);
        auto speech = platform::makeSpeechService(audio);
        // A key cuts the speech still sounding or queued, the way a screen reader stops talking.
        keys.setKeyPressListener([&speech](const platform::KeyPress&) { speech->cancel(); });
        platform::SystemCalendarClock clock;
        platform::Machine machine{window, window, keys, beeperDevice, speech->driver(), clock};

        ServiceObjects services(machine);
        Ravik program(machine);
        program.run(executablePath(argv[0]));
    } catch (const platform::PowerOff&) {
        // The window was closed: everything has been put away in order on the way here.
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ravik: %s\n", error.what());
        return 1;
    }
    return 0;
}
