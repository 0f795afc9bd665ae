/*
 * Turns the program's arguments into settings and lays them over those read from files.
 * loadSettings() parses the command line first, since it may name the settings file, but applies
 * the parsed values last so that they win. parseCommandLine() only checks the values and keeps
 * them as text, so one parsed command line can be applied to several Settings.
 * withPathsFromCurrentFolder() walks the arguments by the same rules, and the two must agree on
 * which option takes the argument after it.
 */
#include "settings/command_line.h"

#include <filesystem>
#include <string_view>

#include "platform/translation.h"
#include "settings/settings_file.h"

namespace settings {

namespace {

constexpr std::string_view SETTINGS_FILE_OPTION = "--config";

/// "--name=value" split at the first "=", or the whole argument and no value.
std::pair<std::string_view, std::optional<std::string_view>> splitOption(std::string_view argument) {
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos) {
        return {argument, std::nullopt};
    }
    // Only the first "=" splits: "--learner=a=b" gives the value "a=b". "--learner=" gives an
    // empty value, which is not the same as none.
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

/// A path of the command line as seen from the current folder.
std::string fromCurrentFolder(std::string_view path) {
    if (path.empty() || path.starts_with('~') || std::filesystem::path(path).is_absolute()) {
        return std::string(path);
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // lexically_normal() works on the text alone: from /home/a, "../b/x" becomes /home/b/x, with
    // no symbolic link followed.
    return error ? std::string(path) : absolute.lexically_normal().string();
}

}  // namespace

std::vector<std::string> withPathsFromCurrentFolder(std::span<const char* const> arguments) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            // The "--" is copied along, so that whoever parses the result still sees where the
            // options end; parseCommandLine() drops it.
            out.insert(out.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
            break;
        }
        // Read as parseCommandLine reads it: every setting's value is taken, paths or not.
        const auto [name, attached] = splitOption(argument);
        const bool isSetting = name.starts_with("--") && findSettingByOption(name) != nullptr;
        if (!isSetting && name != SETTINGS_FILE_OPTION) {
            out.emplace_back(argument);
            continue;
        }
        const bool isPath = name == SETTINGS_FILE_OPTION || name == "--data-folder";
        if (attached) {
            out.push_back(isPath ? std::string(name) + "=" + fromCurrentFolder(*attached)
                                 : std::string(argument));
            continue;
        }
        out.emplace_back(argument);
        if (i + 1 < arguments.size()) {
            // The next argument is the value even when it looks like an option. Without this step
            // "--learner --config x" would have x made absolute, although parseCommandLine() takes
            // --config as the learner's name.
            ++i;
            out.push_back(isPath ? fromCurrentFolder(arguments[i]) : std::string(arguments[i]));
        }
    }
    return out;
}

void CommandLineSettings::applyTo(Settings& settings) const {
    for (const auto& [entry, value] : values) {
        entry->assign(settings, value);
    }
}

CommandLineSettings parseCommandLine(std::span<const char* const> arguments) {
    CommandLineSettings parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--") {
            parsed.others.insert(parsed.others.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                 arguments.end());
            break;
        }
        const auto [name, attached] = splitOption(argument);
        const SettingEntry* entry = name.starts_with("--") ? findSettingByOption(name) : nullptr;
        if (entry == nullptr && name != SETTINGS_FILE_OPTION) {
            parsed.others.emplace_back(argument);
            continue;
        }
        std::string_view value;
        if (attached) {
            value = *attached;
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            parsed.error = cli::fillIn(trShared("%s: the option needs a value"), {name});
            return parsed;
        }
        // A null entry can only be --config here, as other unknown names went to others above. A
        // later --config replaces an earlier one.
        if (entry == nullptr) {
            parsed.settingsFile = std::filesystem::path(value);
            continue;
        }
        // The value is tried on a throwaway Settings, so a wrong one later on the line leaves no
        // real setting changed; applyTo() assigns the stored text again.
        Settings scratch;
        if (!entry->assign(scratch, value)) {
            parsed.error =
                cli::fillIn(trShared("%s: \"%s\" is not %s"), {name, value, trShared(entry->expected)});
            return parsed;
        }
        parsed.values.emplace_back(entry, std::string(value));
    }
    return parsed;
}

LoadedSettings loadSettings(int argc, const char* const* argv, const char* xdgConfigHome, const char* home) {
    LoadedSettings loaded;
    // With argc 0 there is no program name to skip, and the span is empty.
    const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                                 argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
    CommandLineSettings commandLine = parseCommandLine(arguments);
    if (!commandLine.error.empty()) {
        loaded.error = std::move(commandLine.error);
        return loaded;
    }
    const std::filesystem::path file =
        commandLine.settingsFile.value_or(settingsFilePath(xdgConfigHome, home));
    const std::filesystem::path firstStart = firstStartChoicesPath(xdgConfigHome, home);
    const auto readAll = [&](Settings& settings) {
        std::vector<std::string> problems = readSettingsFile(firstStart, settings);
        // A file named with --config is read even when absent, so that its absence is reported;
        // the user's own file may be missing without a word.
        for (std::string& problem : readSettingsFile(file, settings, commandLine.settingsFile.has_value())) {
            problems.push_back(std::move(problem));
        }
        commandLine.applyTo(settings);
        return problems;
    };
    loaded.fileProblems = readAll(loaded.settings);
    // The colour set is chosen when the files and options end at the same set from either start.
    Settings fromHighContrast;
    fromHighContrast.colours = ColourSet::HighContrast;
    Settings fromClassic;
    fromClassic.colours = ColourSet::Classic;
    readAll(fromHighContrast);
    readAll(fromClassic);
    // With no colours set anywhere the two keep their different starts and compare unequal;
    // "colours = classic" in a file brings both to Classic, so the default counts as chosen when
    // it was written out.
    loaded.coloursChosen = fromHighContrast.colours == fromClassic.colours;
    loaded.others = std::move(commandLine.others);
    return loaded;
}

}  // namespace settings
