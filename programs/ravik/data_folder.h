#pragma once
// The learner's data folder: where it is, and filling it with the shipped files it lacks. The
// program opens its data files by bare names in the current folder, so the launcher prepares the
// folder and starts the program there.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/keyboard_layout.h"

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
/// The same for the shipped files whose names `wanted` accepts (among the seeded ones).
std::vector<std::string> seedDataFolder(const std::filesystem::path& shipped,
                                        const std::filesystem::path& folder,
                                        const std::function<bool(const std::string&)>& wanted);

/// The file in a keyboard's folder that says which keyboard it was seeded for ("pc98", "jis" or
/// "us", one line).
constexpr const char* KEYBOARD_RECORD = "ravik.kbd";

/// The keyboard a folder was seeded for, or nothing when it says none (an older folder, which
/// is the PC-9801 keyboard's) or names none RAVIK knows.
std::optional<platform::KeyboardKind> recordedKeyboard(const std::filesystem::path& folder);

/// The folder of a keyboard's lessons and learners under the data folder: the data folder itself
/// for the PC-9801 keyboard (as before keyboards were chosen), "jis" and "us" in it for the
/// others; but a data folder that was itself seeded for the keyboard is its folder (a data-folder
/// setting that names the jis folder).
std::filesystem::path keyboardFolder(const std::filesystem::path& dataFolder,
                                     platform::KeyboardKind keyboard);

/// Makes the keyboard's folder and seeds it: its own key names and "other keys" lessons from
/// the shipped folder of that keyboard, the alphabet lessons (and, where there is a カナ lock,
/// the kana lessons) and KEYFUNC.def shared from the shipped folder itself, and the record of
/// the keyboard when it has none. One line for each problem, as seedDataFolder.
std::vector<std::string> seedKeyboardFolder(const std::filesystem::path& shipped,
                                            const std::filesystem::path& folder,
                                            platform::KeyboardKind keyboard);

}  // namespace ravik_launcher
