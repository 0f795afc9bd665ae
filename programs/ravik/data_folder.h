#pragma once
// The learner's data folder: where it is, and filling it with the shipped files it lacks. The
// program opens its data files by bare names in the current folder, so the launcher prepares the
// folder and starts the program there.

#include <filesystem>
#include <string>
#include <vector>

namespace ravik_launcher {

/// The folder the user set (a leading "~/" is the home folder; a relative one is taken from the
/// current folder), else $XDG_DATA_HOME/ravik, else ~/.local/share/ravik. Empty when no home
/// is known either.
std::filesystem::path dataFolderPath(const std::string& setting, const char* xdgDataHome, const char* home);

/// Whether a file of the shipped data folder belongs in a learner's folder: the key names, the
/// question files and the key-function definitions.
bool isSeededFile(const std::string& name);

/// Copies each shipped file that the folder does not have, each written whole under a temporary
/// name and moved in without replacing anything. Whatever already stands under a name (a
/// learner's or a teacher's file, a link, even a broken one) is left alone, except a regular file
/// that is empty or cannot be read (what a killed seeding left): that is copied again, and said. Returns one
/// line (without newline) for each file that could not be seeded; the rest are seeded all the same.
std::vector<std::string> seedDataFolder(const std::filesystem::path& shipped,
                                        const std::filesystem::path& folder);

}  // namespace ravik_launcher
