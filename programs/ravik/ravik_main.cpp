// RAVIK on the real machine. Started by the launcher in the learner's data folder.

#include <cstdio>
#include <exception>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "platform/run_state.h"
#include "programs/ravik/real_machine.h"

int main(int /*argc*/, char** argv) {
    try {
        const platform::RunState run;
        RealMachine hardware;
        platform::Machine machine = hardware.machine();
        ServiceObjects services(machine);
        Ravik program(machine);
        program.run(executablePath(argv[0]));
    } catch (const platform::PowerOff&) {
        // The window was closed: everything has been put away in order on the way here.
        return 0;
    } catch (const std::exception& error) {
        // A fault is reported, never shown to the learner as the end of the lessons.
        std::fprintf(stderr, "ravik: %s\n", error.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "ravik: the program ended with an unexpected exception\n");
        return 1;
    }
    return 0;
}
