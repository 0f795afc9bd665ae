#pragma once
// The whole program on a headless machine, from start-up until it ends by itself or waits for a
// key that the test did not give.

#include <gtest/gtest.h>

#include <functional>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "devices/headless/headless_machine.h"
#include "display/bgi.h"
#include "display/outline/text_layer.h"
#include "platform/run_state.h"

namespace test_support {

/// Thrown from a test's wait hook when the test's keys are used up, to end the run.
struct KeysUsedUp {};

/// Runs the entry function: true when it ended by itself, false when a wait hook threw
/// KeysUsedUp. A run the program refused fails the test.
inline bool runUntilEnded(Ravik& program) {
    try {
        if (const auto ran = program.run("/opt/ravik/ravik"); !ran) {
            ADD_FAILURE() << "the program refused to run: " << ran.failure().message;
        }
    } catch (const KeysUsedUp&) {
        return false;
    }
    return true;
}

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
    return runUntilEnded(program);
}

/// The same with settings of the test's choice; text drawn into textLayer (outline glyphs) when
/// one is given; keepColours, when given, is asked the first-start question's answer. atStart is
/// called inside the run before the program starts (to install the run's observers).
inline bool runHeadlessProgram(platform::HeadlessMachine& hardware, const settings::Settings& settings,
                               display::TextLayer* textLayer,
                               std::function<void(settings::ColourSet)> keepColours = {},
                               const std::function<void()>& atStart = {}) {
    const platform::RunState run;
    bgi::settextlayer(textLayer);
    if (atStart) {
        atStart();
    }
    platform::Machine machine = hardware.machine();
    ServiceObjects services(machine);
    Ravik program(machine, settings);
    if (keepColours) {
        program.askColoursFirst(std::move(keepColours));
    }
    return runUntilEnded(program);
}

}  // namespace test_support
