#pragma once
// The old machine's services as the program reaches them. main chooses the backends (the real
// window, sound and speech, or the headless ones) and passes this by reference.

#include "platform/beeper_device.h"
#include "platform/calendar_clock.h"
#include "platform/event_pump.h"
#include "platform/key_buffer.h"
#include "platform/screen.h"
#include "platform/speech_driver.h"

namespace platform {

struct Machine {
    Screen& screen;
    EventPump& events;
    KeyBuffer& keys;
    BeeperDevice& beeper;
    SpeechDriver& speech;
    CalendarClock& clock;
};

}  // namespace platform
