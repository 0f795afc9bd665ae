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
#include "platform/stderr_diagnostics.h"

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
    // The whole program reports as the installed one does, onto the test's standard error.
    platform::StderrDiagnostics diagnostics;
    Ravik program(machine, settings, diagnostics);
    return runUntilEnded(program);
}

/// The same with settings of the test's choice; text drawn into textLayer (outline glyphs) when
/// one is given; keepColours, when given, is asked the first-start question's answer. drawing,
/// when given, is told what the program draws.
inline bool runHeadlessProgram(platform::HeadlessMachine& hardware, const settings::Settings& settings,
                               display::TextLayer* textLayer,
                               std::function<void(settings::ColourSet)> keepColours = {},
                               DisplayObserver* drawing = nullptr) {
    const platform::RunState run;
    bgi::settextlayer(textLayer);
    platform::Machine machine = hardware.machine();
    ServiceObjects services(machine, drawing);
    platform::StderrDiagnostics diagnostics;
    Ravik program(machine, settings, diagnostics);
    if (keepColours) {
        program.askColoursFirst(std::move(keepColours));
    }
    return runUntilEnded(program);
}

}  // namespace test_support
