#include "settings/command_line.h"

#include <string_view>

#include "cli/translation.h"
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
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

}  // namespace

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
        if (entry == nullptr) {
            parsed.settingsFile = std::filesystem::path(value);
            continue;
        }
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
    const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0),
                                                 argc > 0 ? static_cast<std::size_t>(argc - 1) : 0);
    CommandLineSettings commandLine = parseCommandLine(arguments);
    if (!commandLine.error.empty()) {
        loaded.error = std::move(commandLine.error);
        return loaded;
    }
    loaded.fileProblems =
        readSettingsFile(commandLine.settingsFile.value_or(settingsFilePath(xdgConfigHome, home)),
                         loaded.settings, commandLine.settingsFile.has_value());
    commandLine.applyTo(loaded.settings);
    loaded.others = std::move(commandLine.others);
    return loaded;
}

}  // namespace settings
