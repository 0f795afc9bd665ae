#include "learners/learner_folders.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "learners/file_lock.h"
#include "learners/history.h"
#include "learners/learner_name.h"
#include "learners/level_file.h"
#include "learners/result_journal.h"
#include "platform/atomic_file.h"
#include "platform/sjis.h"

namespace learners {

namespace {

// The leading dot makes checkLearnerName refuse the name, so listLearners does not report a
// half-filled folder as a learner.
constexpr std::string_view STAGING_PREFIX = ".migrating-";

bool isPresent(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present; so does a path
    // whose status fails for a reason other than not existing.
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

/// The failure of a file-system call, its reason as the C library words it.
platform::Failure<> folderFailure(std::error_code error) {
    return platform::fail(error.message(), error.value());
}

/// Moves the data folder's own learner files into the folder.
platform::Result<void> moveDataFolderFiles(const std::filesystem::path& dataFolder,
                                           const std::filesystem::path& into) {
    for (const auto& name : learnerFileNames()) {
        const auto from = dataFolder / name;
        if (isPresent(from) && !isPresent(into / name)) {
            std::error_code error;
            std::filesystem::rename(from, into / name, error);
            if (error) {
                return folderFailure(error);
            }
        }
    }
    return {};
}

/// Finishes a move that was interrupted: the staging folder names the learner it was for. Gives
/// that learner's name, or an empty one.
platform::Result<std::string> finishInterruptedMove(const std::filesystem::path& dataFolder) {
    const auto root = learnersRoot(dataFolder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const std::string name = entry.path().filename().string();
        // A link is never a staging folder: the progress would be moved to where it points.
        if (!name.starts_with(STAGING_PREFIX) || entry.is_symlink(error) || !entry.is_directory(error)) {
            continue;
        }
        const std::string learner = name.substr(STAGING_PREFIX.size());
        if (checkLearnerName(learner) != NameProblem::NONE) {
            continue;
        }
        if (isPresent(root / learner)) {
            // Another start finished it first; an empty staging folder is all that is left.
            std::filesystem::remove(entry.path(), error);
            continue;
        }
        if (auto moved = moveDataFolderFiles(dataFolder, entry.path()); !moved) {
            return std::move(moved).failure();
        }
        platform::syncFolder(entry.path());
        std::error_code renameError;
        std::filesystem::rename(entry.path(), root / learner, renameError);
        if (renameError) {
            return folderFailure(renameError);
        }
        platform::syncFolder(root);
        platform::syncFolder(dataFolder);
        return learner;
    }
    return std::string();
}

}  // namespace

platform::Result<std::string> finishInterruptedTakeOver(const std::filesystem::path& dataFolder) {
    std::error_code error;
    if (!std::filesystem::is_directory(learnersRoot(dataFolder), error)) {
        return std::string();
    }
    // Held until the move is finished; without the lock the move is finished all the same.
    const auto takeOver = FileLock::lock(learnersRoot(dataFolder) / TAKE_OVER_LOCK_NAME, true);
    return finishInterruptedMove(dataFolder);
}

namespace {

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
    return {levelFileName(KIND_KANA),  levelFileName(KIND_ALPHABET),
            levelFileName(KIND_OTHER), levelFileName(KIND_WORDS),
            HISTORY_FILE_NAME,         RESULT_JOURNAL_NAME};
}

std::vector<std::string> listLearners(const std::filesystem::path& dataFolder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(learnersRoot(dataFolder), error)) {
        std::error_code typeError;
        const std::string name = entry.path().filename().string();
        // is_directory follows links, so a link to a folder needs the separate is_symlink test.
        if (entry.is_directory(typeError) && !entry.is_symlink(typeError) &&
            checkLearnerName(name) == NameProblem::NONE) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> learnerNamedAlike(const std::filesystem::path& dataFolder, std::string_view name) {
    const auto names = listLearners(dataFolder);
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        return std::nullopt;
    }
    const auto sjis = platform::utf8ToSjis(name);
    for (const auto& other : names) {
        if (sjis && platform::utf8ToSjis(other) == sjis) {
            return other;
        }
    }
    return std::nullopt;
}

platform::Result<OpenedLearner, OpenFailed> openLearner(const std::filesystem::path& dataFolder,
                                                        std::string_view name) {
    const auto failedAs = [](const platform::Failure<>& failure) {
        return platform::fail(OpenFailed::FAILED, failure.message, failure.errorNumber);
    };
    const auto failed = [&](std::error_code error) { return failedAs(folderFailure(error)); };
    const auto root = learnersRoot(dataFolder);
    std::error_code error;
    if (std::filesystem::is_symlink(root, error)) {
        // Not followed: the learners' progress stays in the data folder.
        return failed(std::make_error_code(std::errc::too_many_symbolic_link_levels));
    }
    if (std::filesystem::create_directories(root, error); error) {
        return failed(error);
    }
    // One start at a time past here: the others wait a moment and then find the folder made.
    const auto takeOver = FileLock::lock(root / TAKE_OVER_LOCK_NAME, true);
    OpenedLearner opened;
    opened.folder = root / std::string(name);
    const auto finished = finishInterruptedMove(dataFolder);
    if (!finished) {
        return failedAs(finished.failure());
    }
    opened.migrated = *finished == name;
    if (isPresent(opened.folder)) {
        return opened;
    }
    if (listLearners(dataFolder).empty() && hasDataFolderFiles(dataFolder)) {
        // A program playing on the data folder's own progress keeps it until it ends: taken
        // over now, its next level would be written beside the learner's folder.
        const auto dataFolderLock = FileLock::lock(dataFolder / LEARNER_LOCK_NAME, false);
        if (!dataFolderLock && dataFolderLock.failure().cause == FileLock::Failed::HELD_ELSEWHERE) {
            return platform::fail(OpenFailed::IN_USE,
                                  "the data folder's progress is in use by another program", EBUSY);
        }
        const auto staging = root / (std::string(STAGING_PREFIX) + std::string(name));
        if (std::filesystem::create_directories(staging, error); error) {
            return failed(error);
        }
        if (const auto moved = moveDataFolderFiles(dataFolder, staging); !moved) {
            return failedAs(moved.failure());
        }
        platform::syncFolder(staging);
        if (std::filesystem::rename(staging, opened.folder, error); error) {
            return failed(error);
        }
        platform::syncFolder(root);
        platform::syncFolder(dataFolder);
        opened.migrated = true;
        return opened;
    }
    if (std::filesystem::create_directory(opened.folder, error); error) {
        return failed(error);
    }
    platform::syncFolder(root);
    return opened;
}

}  // namespace learners
