// RAVIK on the real machine. Started by the launcher (the ravik command) in the learner's data
// folder; the data files are opened there by their bare names. The launcher has already applied
// the data-folder setting; every other setting is read and reported here and handed to the
// machine.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include <stdlib.h>

#include "app/lesson_check_messages.h"
#include "app/ravik.h"
#include "app/service_objects.h"
#include "cli/file_size_limit.h"
#include "cli/standard_options.h"
#include "learners/learner_name.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "platform/run_state.h"
#include "platform/translation.h"
#include "programs/ravik/chosen_keyboard.h"
#include "programs/ravik/data_folder.h"
#include "programs/ravik/real_machine.h"
#include "settings/command_line.h"
#include "settings/first_start.h"
#include "settings/setting_entries.h"
#include "settings/settings_file.h"

namespace {

cli::Program program() {
    std::string usage =
        tr("Usage: ravik [OPTION]...\n"
           "Keyboard practice with speech: every key pressed is shown large and spoken by its name,\n"
           "and graded challenges ask for keys by speech. RAVIK starts in the learner's data folder\n"
           "(~/.local/share/ravik), which it fills with the shipped key names and question files\n"
           "it lacks; files already there are never overwritten.\n"
           "\n"
           "Each option overrides the same setting of ~/.config/ravik/ravik.conf:\n");
    usage += settings::settingOptionsHelp();
    usage +=
        tr("  --config FILE\n"
           "        read the settings from FILE instead\n"
           "  --help\n"
           "        show this help and exit\n"
           "  --version\n"
           "        show the version and exit\n"
           "\n"
           "The settings file and every setting are described in ravik(1).\n");
    return {"ravik", usage};
}

}  // namespace

int main(int argc, char** argv) {
    cli::initTranslations("ravik", argv[0]);
    cli::failWritesPastFileSizeLimit();
    // The start-up check writes ravik.log in the teacher's language.
    cli::bindMessageDomain(lesson_check::MESSAGE_DOMAIN, argv[0]);
    if (const auto done = cli::answerHelpOrVersion(program(), argc, argv)) {
        return *done;
    }
    const settings::LoadedSettings loaded =
        settings::loadSettings(argc, argv, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    if (!loaded.error.empty()) {
        return cli::usageError(program(), loaded.error);
    }
    if (!loaded.others.empty()) {
        const std::string& first = loaded.others.front();
        if (first.starts_with("-")) {
            return cli::unknownOption(program(), first);
        }
        return cli::usageError(program(), cli::fillIn(tr("unexpected argument %s"), {first}));
    }
    if (!loaded.settings.learner.empty()) {
        if (const auto problem = learners::checkLearnerName(loaded.settings.learner);
            problem != learners::NameProblem::NONE) {
            return cli::usageError(program(), "--learner " + loaded.settings.learner + ": " +
                                                  tr(learners::describeNameProblem(problem)));
        }
    }
    for (const std::string& problem : loaded.fileProblems) {
        std::fprintf(stderr, "ravik: %s\n", problem.c_str());
    }
    // The keyboard, settled once. The launcher settles auto by the desktop's layout, chooses
    // that keyboard's folder and hands the keyboard on; started directly in a folder, auto is
    // the keyboard the folder was seeded for (a folder without a record is the PC-9801's, as are
    // the folders of scripts and stored runs). The folder of one keyboard's lessons and levels is
    // never used with another keyboard.
    settings::Settings chosen = loaded.settings;
    const auto recorded = ravik_launcher::recordedKeyboard(".");
    const platform::KeyboardKind keyboard = chosen.keyboard == settings::KeyboardChoice::Auto
                                                ? recorded.value_or(platform::KeyboardKind::PC98)
                                                : chosenKeyboard(chosen.keyboard, nullptr);
    chosen.keyboard = choiceOf(keyboard);
    if (recorded && *recorded != keyboard) {
        const std::string folderName = std::filesystem::current_path().string();
        const std::string recordedName(platform::keyboardLayout(*recorded).name());
        const std::string name(platform::keyboardLayout(keyboard).name());
        std::fprintf(
            stderr, "ravik: %s\n",
            cli::fillIn(tr("the data folder %s holds the lessons of the %s keyboard, not of the %s keyboard: "
                           "start RAVIK with the ravik command, or set the keyboard to %s"),
                        {folderName, recordedName, name, recordedName})
                .c_str());
        return 1;
    }
    // Set by the ravik command for the start that made the data folder; not for anything started later.
    const bool newDataFolder = std::getenv(settings::NEW_DATA_FOLDER_VARIABLE) != nullptr;
    ::unsetenv(settings::NEW_DATA_FOLDER_VARIABLE);
    try {
        const platform::RunState run;
        auto hardware = RealMachine::open(chosen);
        if (!hardware) {
            std::fprintf(stderr, "ravik: %s\n", hardware.failure().message.c_str());
            return 1;
        }
        platform::Machine machine = (*hardware)->machine();
        ServiceObjects services(machine);
        Ravik program(machine, chosen);
        if (newDataFolder && !loaded.coloursChosen) {
            const std::filesystem::path choices =
                settings::firstStartChoicesPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
            program.askColoursFirst([choices](settings::ColourSet colours) {
                if (const auto kept = settings::keepFirstStartColours(choices, colours); !kept) {
                    std::fprintf(stderr, "ravik: %s\n", kept.failure().message.c_str());
                }
            });
        }
        if (const auto ran = program.run(executablePath(argv[0])); !ran) {
            std::fprintf(stderr, "ravik: %s\n", ran.failure().message.c_str());
            return 1;
        }
    } catch (const platform::PowerOff&) {
        // The window was closed: everything has been put away in order on the way here.
        return 0;
    } catch (const std::exception& error) {
        // A fault is reported, never shown to the learner as the end of the lessons.
        std::fprintf(stderr, "ravik: %s\n", error.what());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "ravik: %s\n", tr("the program ended with an unexpected exception"));
        return 1;
    }
    return 0;
}
