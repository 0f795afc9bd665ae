// RAVIK on the real machine. Started by the launcher in the learner's data folder.

#include <cstdio>
#include <exception>

#include "app/lesson_check_messages.h"
#include "app/ravik.h"
#include "app/service_objects.h"
#include "cli/translation.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "platform/run_state.h"
#include "programs/ravik/real_machine.h"

int main(int /*argc*/, char** argv) {
    // The start-up check writes ravik.log in the teacher's language.
    cli::bindMessageDomain(lesson_check::MESSAGE_DOMAIN, argv[0]);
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
        std::fprintf(stderr, "ravik: %s\n", error.what());
        return 1;
    }
    return 0;
}
