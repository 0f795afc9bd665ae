#include "learners/learner_folders.h"

#include <algorithm>
#include <system_error>

#include "learners/history.h"
#include "learners/learner_name.h"
#include "learners/level_file.h"
#include "platform/atomic_file.h"

namespace learners {

namespace {

constexpr std::string_view STAGING_PREFIX = ".migrating-";

bool isPresent(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

/// Moves the data folder's own learner files into the folder; true when there was any.
bool moveDataFolderFiles(const std::filesystem::path& dataFolder, const std::filesystem::path& into) {
    bool moved = false;
    for (const auto& name : learnerFileNames()) {
        const auto from = dataFolder / name;
        if (isPresent(from) && !isPresent(into / name)) {
            std::filesystem::rename(from, into / name);
            moved = true;
        }
    }
    return moved;
}

/// Finishes a move that was interrupted: the staging folder names the learner it was for. Returns
/// that learner's name, or an empty one.
std::string finishInterruptedMove(const std::filesystem::path& dataFolder) {
    const auto root = learnersRoot(dataFolder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(STAGING_PREFIX) || !entry.is_directory(error)) {
            continue;
        }
        const std::string learner = name.substr(STAGING_PREFIX.size());
        if (checkLearnerName(learner) != NameProblem::NONE || isPresent(root / learner)) {
            continue;
        }
        moveDataFolderFiles(dataFolder, entry.path());
        platform::syncFolder(entry.path());
        std::filesystem::rename(entry.path(), root / learner);
        platform::syncFolder(root);
        platform::syncFolder(dataFolder);
        return learner;
    }
    return {};
}

bool hasDataFolderFiles(const std::filesystem::path& dataFolder) {
    const auto names = learnerFileNames();
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return isPresent(dataFolder / name); });
}

}  // namespace

std::filesystem::path learnersRoot(const std::filesystem::path& dataFolder) {
    return dataFolder / LEARNERS_FOLDER_NAME;
}

std::vector<std::string> learnerFileNames() {
    return {levelFileName(KIND_KANA), levelFileName(KIND_ALPHABET), levelFileName(KIND_OTHER),
            levelFileName(KIND_WORDS), HISTORY_FILE_NAME};
}

std::vector<std::string> listLearners(const std::filesystem::path& dataFolder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(learnersRoot(dataFolder), error)) {
        std::error_code typeError;
        const std::string name = entry.path().filename().string();
        if (entry.is_directory(typeError) && !entry.is_symlink(typeError) &&
            checkLearnerName(name) == NameProblem::NONE) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

OpenedLearner openLearner(const std::filesystem::path& dataFolder, std::string_view name) {
    const auto root = learnersRoot(dataFolder);
    std::filesystem::create_directories(root);
    OpenedLearner opened;
    opened.folder = root / std::string(name);
    opened.migrated = finishInterruptedMove(dataFolder) == name;
    if (isPresent(opened.folder)) {
        return opened;
    }
    if (listLearners(dataFolder).empty() && hasDataFolderFiles(dataFolder)) {
        const auto staging = root / (std::string(STAGING_PREFIX) + std::string(name));
        std::filesystem::create_directories(staging);
        moveDataFolderFiles(dataFolder, staging);
        platform::syncFolder(staging);
        std::filesystem::rename(staging, opened.folder);
        platform::syncFolder(root);
        platform::syncFolder(dataFolder);
        opened.migrated = true;
        return opened;
    }
    std::filesystem::create_directory(opened.folder);
    platform::syncFolder(root);
    return opened;
}

}  // namespace learners
