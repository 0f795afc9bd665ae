#pragma once
// Every setting once: its place in the settings file, its command-line option, the values it
// takes and how a text becomes the field's value. The file reader, the command-line parser and
// the --help text all come from this one table, so they cannot disagree.

#include <span>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace settings {

struct SettingEntry {
    std::string_view section;  ///< "[speech]" in the file, without the brackets
    std::string_view key;      ///< "rate" in the file
    std::string_view option;   ///< "--speech-rate" on the command line
    std::string_view values;   ///< what --help shows after the option: "-100..100|default"
    const char* help;          ///< one line for --help (an English message id)
    const char* expected;      ///< "a whole number from -100 to 100 or default" (message id)
    /// Sets the field from the text; false (field unchanged) when the text is not a value.
    bool (*assign)(Settings&, std::string_view);
    /// Puts the field back to its default.
    void (*reset)(Settings&);
};

std::span<const SettingEntry> settingEntries();

/// nullptr when no setting has that option (given without "=value").
const SettingEntry* findSettingByOption(std::string_view option);
/// nullptr when the section has no such key.
const SettingEntry* findSettingByKey(std::string_view section, std::string_view key);
bool isSettingsSection(std::string_view section);

/// The settings' part of --help: one line for each option, translated, ending in a newline.
std::string settingOptionsHelp();

}  // namespace settings
