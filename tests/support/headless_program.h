#pragma once
// The whole program on a headless machine, from start-up until it ends by itself or waits for a
// key that the test did not give.

#include "app/ravik.h"
#include "app/service_objects.h"
#include "devices/headless/headless_machine.h"
#include "platform/run_state.h"

namespace test_support {

/// Thrown from a test's wait hook when the test's keys are used up, to end the run.
struct KeysUsedUp {};

/// True when the program ended by itself, false when a wait hook threw KeysUsedUp. The service
/// objects live for the run only, as they do around the real program's entry function.
inline bool runHeadlessProgram(platform::HeadlessMachine& hardware,
                               settings::ColourSet colours = settings::ColourSet::Classic) {
    const platform::RunState run;
    platform::Machine machine = hardware.machine();
    ServiceObjects services(machine);
    settings::Settings settings;
    settings.colours = colours;
    Ravik program(machine, settings);
    try {
        program.run("/opt/ravik/ravik");
    } catch (const KeysUsedUp&) {
        return false;
    }
    return true;
}

}  // namespace test_support
