#pragma once
// What the program asks once, at the start that made the learner's data folder, and keeps for
// the starts after it: the colour set. The answer is written to a file of its own beside the
// user's settings file (settingsFile.h: firstStartChoicesPath), never into a file the user wrote.

#include <filesystem>
#include <string>

#include "platform/result.h"
#include "settings/settings.h"

namespace settings {

/// Set by the ravik command in the environment of the program it starts after making a new data
/// folder; the program takes it out of its environment at once.
inline constexpr const char* NEW_DATA_FOLDER_VARIABLE = "RAVIK_NEW_DATA_FOLDER";

/// The settings-file text that chooses this colour set, with a comment saying where it came from.
std::string firstStartChoicesText(ColourSet colours);

/// Writes the file with the choice, its folder made when missing, unless a file already stands
/// under that name (it is then left as it is): a success both ways.
platform::Result<void> keepFirstStartColours(const std::filesystem::path& file, ColourSet colours);

}  // namespace settings
