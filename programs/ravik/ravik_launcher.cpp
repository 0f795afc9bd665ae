// The ravik command: finds the learner's data folder (the data-folder setting, else
// $XDG_DATA_HOME/ravik), fills it with the shipped files it lacks, and starts the program there
// with the same arguments. The program itself reads and reports the settings; this reads them
// only for the folder. A file that cannot be seeded is told and the program starts all the same.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/standard_options.h"
#include "platform/program_directory.h"
#include "platform/translation.h"
#include "programs/ravik/chosen_keyboard.h"
#include "programs/ravik/data_folder.h"
#include "settings/command_line.h"
#include "settings/first_start.h"

namespace {

namespace fs = std::filesystem;

struct Layout {
    fs::path program;
    fs::path shipped;
};

/// An install puts the program in libexec/ravik and the data in share/ravik beside bin/; a build
/// tree has everything side by side.
Layout findLayout(const char* argv0) {
    const fs::path here = fs::path(executablePath(argv0)).parent_path();
    std::error_code error;
    const fs::path installed = here / ".." / "libexec" / "ravik" / "ravik";
    if (fs::is_regular_file(installed, error)) {
        return {installed.lexically_normal(), (here / ".." / "share" / "ravik").lexically_normal()};
    }
    return {here / "ravik", here};
}

void tell(const std::string& line) {
    std::fprintf(stderr, "ravik: %s\n", line.c_str());
}

[[noreturn]] void startProgram(const Layout& layout, std::vector<std::string> arguments) {
    const std::string program = layout.program.string();
    std::vector<char*> startArguments{const_cast<char*>(program.c_str())};
    for (std::string& argument : arguments) {
        startArguments.push_back(argument.data());
    }
    startArguments.push_back(nullptr);
    ::execv(program.c_str(), startArguments.data());
    tell(cli::fillIn(tr("cannot start %s: %s"), {program, std::strerror(errno)}));
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    cli::initTranslations("ravik", argv[0]);
    const Layout layout = findLayout(argv[0]);
    // The program starts in the data folder: a relative --config or --data-folder still means
    // what it meant where the user typed it, so they are made absolute before the folder changes.
    std::vector<std::string> arguments = settings::withPathsFromCurrentFolder(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    const settings::LoadedSettings loaded =
        settings::loadSettings(argc, argv, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    // --help, --version and wrong options are the program's to answer, without touching a folder.
    const bool onlyAnswers = !loaded.error.empty() || !loaded.others.empty();
    if (onlyAnswers) {
        startProgram(layout, std::move(arguments));
    }

    const fs::path folder = ravik_launcher::dataFolderPath(loaded.settings.dataFolder,
                                                           std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        tell(tr("no data folder: neither the data-folder setting nor HOME is set"));
        return 1;
    }
    std::error_code error;
    const bool newFolder = fs::symlink_status(folder, error).type() == fs::file_type::not_found;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        tell(cli::fillIn(tr("cannot make the data folder %s: %s"),
                         {folder.string(), error ? error.message() : std::strerror(ENOTDIR)}));
        return 1;
    }
    // The learner's keyboard decides the folder: each keyboard keeps its own lessons and levels.
    // "auto" is settled here, once, and handed on, so the program and its folder agree.
    const platform::KeyboardKind keyboard = chosenKeyboard(loaded.settings.keyboard, std::getenv("DISPLAY"));
    const fs::path keyboardFolder = ravik_launcher::keyboardFolder(folder, keyboard);
    for (const std::string& problem :
         ravik_launcher::seedKeyboardFolder(layout.shipped, keyboardFolder, keyboard)) {
        tell(problem);
    }
    if (::chdir(keyboardFolder.c_str()) != 0) {
        tell(cli::fillIn(tr("cannot enter the data folder %s: %s"),
                         {keyboardFolder.string(), std::strerror(errno)}));
        return 1;
    }
    // First, so that a "--" among the arguments cannot make it an argument; one the user gave
    // comes later and wins (auto then settles the same way).
    arguments.insert(arguments.begin(),
                     "--keyboard=" + std::string(platform::keyboardLayout(keyboard).name()));
    if (newFolder) {
        // The program asks this start only, once, how it should look (settings/first_start.h).
        ::setenv(settings::NEW_DATA_FOLDER_VARIABLE, "1", 1);
    }
    startProgram(layout, std::move(arguments));
}
