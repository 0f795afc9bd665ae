#pragma once
// The settings file, $XDG_CONFIG_HOME/ravik/ravik.conf: INI style, "[section]" lines and
// "key = value" lines, "#" or ";" comments on lines of their own, keys and values without regard
// to case. Nothing is written here: the file exists only when the user makes one.
//
//     [speech]
//     voice = builtin
//     rate = 20
//
// A line that cannot be used is reported with the file, the line and the key, and the setting
// keeps its default; the rest of the file still counts.

#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

namespace settings {

/// $XDG_CONFIG_HOME/ravik/ravik.conf; ~/.config stands in for XDG_CONFIG_HOME when it is unset,
/// empty or not absolute (as the XDG base directory rules say). Empty when neither is known.
std::filesystem::path settingsFilePath(const char* xdgConfigHome, const char* home);

/// first-start.conf beside the settings file: what the program asked at the first start (the
/// colour set), written by the program, read before the user's own file. Empty when neither is known.
std::filesystem::path firstStartChoicesPath(const char* xdgConfigHome, const char* home);

/// Applies the file's settings over `settings`; returns one line (without newline) for each
/// problem: "FILE:LINE: [section] key: ...".
std::vector<std::string> readSettings(std::istream& input, std::string_view fileName, Settings& settings);

/// Reads the named file. A missing file is no problem (the defaults hold) unless it must exist
/// (the user named it); an unreadable one is.
std::vector<std::string> readSettingsFile(const std::filesystem::path& file, Settings& settings,
                                          bool mustExist = false);

}  // namespace settings
