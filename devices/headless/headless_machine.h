#pragma once
// The whole headless machine in one object: tests, benchmarks and the headless runner build one
// and hand machine() to the program.

#include "devices/headless/headless_beeper.h"
#include "devices/headless/headless_keyboard.h"
#include "devices/headless/headless_log.h"
#include "devices/headless/headless_screen.h"
#include "devices/headless/headless_speech.h"
#include "devices/headless/virtual_clock.h"
#include "platform/machine.h"

namespace platform {

class HeadlessMachine {
  public:
    explicit HeadlessMachine(bool speechPresent = true) : beeper(log, clock), speech(log, speechPresent) {}
    HeadlessMachine(const HeadlessMachine&) = delete;
    HeadlessMachine& operator=(const HeadlessMachine&) = delete;

    Machine machine() { return Machine{screen, events, keys, beeper, speech, clock}; }

    HeadlessLog log;
    VirtualClock clock;
    HeadlessScreen screen;
    HeadlessEventPump events;
    HeadlessKeyboard keys;
    HeadlessBeeper beeper;
    HeadlessSpeechDriver speech;
};

}  // namespace platform
