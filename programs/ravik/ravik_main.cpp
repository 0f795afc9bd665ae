// RAVIK on the real machine. Started by the launcher in the learner's data folder.

#include <cstdio>
#include <cstring>
#include <exception>
#include <string_view>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "learners/learner_name.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "platform/run_state.h"
#include "programs/ravik/real_machine.h"

int main(int argc, char** argv) {
    // Until the settings are read here in full: --learner NAME (or --learner=NAME) only.
    settings::Settings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--learner" && i + 1 < argc) {
            settings.learner = argv[++i];
        } else if (arg.starts_with("--learner=")) {
            settings.learner = std::string(arg.substr(std::strlen("--learner=")));
        } else {
            std::fprintf(stderr, "ravik: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (!settings.learner.empty()) {
        if (const auto problem = learners::checkLearnerName(settings.learner);
            problem != learners::NameProblem::NONE) {
            std::fprintf(stderr, "ravik: --learner %s: %s\n", settings.learner.c_str(),
                         learners::describeNameProblem(problem));
            return 2;
        }
    }
    try {
        const platform::RunState run;
        RealMachine hardware;
        platform::Machine machine = hardware.machine();
        ServiceObjects services(machine);
        Ravik program(machine, settings);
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
