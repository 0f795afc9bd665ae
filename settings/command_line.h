#pragma once
// The settings on the command line, over those of the settings file: each setting has an option
// (see setting_entries.h), given as "--option VALUE" or "--option=VALUE"; "--config FILE" reads
// another settings file instead of the user's. Options and arguments that are not settings are
// handed back to the program in their order; after "--" nothing is an option.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "settings/setting_entries.h"
#include "settings/settings.h"

namespace settings {

struct CommandLineSettings {
    /// --config FILE.
    std::optional<std::filesystem::path> settingsFile;
    /// The settings given, in their order (a later one wins).
    std::vector<std::pair<const SettingEntry*, std::string>> values;
    /// What is not a settings option, in order.
    std::vector<std::string> others;
    /// One line when an option lacks its value or a value is wrong; empty when all is well.
    std::string error;

    /// Sets every field given; the values were checked while parsing.
    void applyTo(Settings& settings) const;
};

/// The arguments after the program's name.
CommandLineSettings parseCommandLine(std::span<const char* const> arguments);

/// The same command line with the file of --config and the folder of --data-folder made absolute
/// against the current folder, for a program started elsewhere with it (the ravik command starts
/// RAVIK inside the data folder). A folder that starts with ~ and an empty one are kept as given.
std::vector<std::string> withPathsFromCurrentFolder(std::span<const char* const> arguments);

struct LoadedSettings {
    Settings settings;
    /// From the settings file, one line each; the program reports them and starts all the same.
    std::vector<std::string> fileProblems;
    /// What is not a settings option, in order.
    std::vector<std::string> others;
    /// A wrong settings option (the program stops with exit status 2); empty when all is well.
    std::string error;
    /// Whether a file or the command line chose the colour set (else it is the default).
    bool coloursChosen = false;
};

/// The defaults, then the choices of the first start (firstStartChoicesPath), then the settings
/// file (--config's, else the user's at settingsFilePath(xdgConfigHome, home)), then the command line.
LoadedSettings loadSettings(int argc, const char* const* argv, const char* xdgConfigHome, const char* home);

}  // namespace settings
