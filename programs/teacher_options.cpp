/*
 * Finds the data folder and names the levelled challenge kinds for command-line programs. The
 * folder comes from the loaded settings and the environment; the kinds come from the shared
 * keyword functions and list.
 */
#include "programs/teacher_options.h"

#include <cstdlib>

#include "learners/history.h"
#include "programs/ravik/data_folder.h"
#include "settings/command_line.h"

namespace teacher_options {

std::filesystem::path defaultDataFolder(const char* argv0) {
    // Only the program name is passed, with a count of 1, so the caller's own options are not read
    // as settings.
    const char* const arguments[] = {argv0, nullptr};
    const settings::LoadedSettings loaded =
        settings::loadSettings(1, arguments, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const std::filesystem::path folder = ravik_launcher::dataFolderPath(
        loaded.settings.dataFolder, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::optional<ChallengeKind> levelledKindNamed(std::string_view keyword) {
    const auto kind = learners::kindFromKeyword(keyword);
    // The empty case is tested first, since hasLevels needs a kind to look at.
    if (!kind || !hasLevels(*kind)) {
        return std::nullopt;
    }
    return kind;
}

std::string levelledKindKeywords() {
    std::string keywords;
    for (const ChallengeKind kind : LEVELLED_CHALLENGE_KINDS) {
        keywords += (keywords.empty() ? "" : ", ") + std::string(learners::kindKeyword(kind));
    }
    return keywords;
}

}  // namespace teacher_options
