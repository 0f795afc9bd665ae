#pragma once
// Learners are folders under the data folder: learners/NAME holds that learner's level files and
// history, while the key names and question files stay shared in the data folder. A data folder
// without learners keeps its level files and history in the data folder itself, as it always
// did.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace learners {

constexpr const char* LEARNERS_FOLDER_NAME = "learners";
/// In a learner's folder (or the data folder without learners): locked by the one program that
/// keeps this progress.
constexpr const char* LEARNER_LOCK_NAME = ".ravik-lock";
/// In the learners' folder: locked while a learner's folder is made or the data folder's
/// progress is taken over, so two first starts at once cannot split it.
constexpr const char* TAKE_OVER_LOCK_NAME = ".take-over-lock";

/// dataFolder/learners.
std::filesystem::path learnersRoot(const std::filesystem::path& dataFolder);

/// The names (UTF-8) of the learners' folders, in byte order; folders whose names are not valid
/// learner names are not learners.
std::vector<std::string> listLearners(const std::filesystem::path& dataFolder);

/// An existing learner whose name is another than `name` but the same in Shift JIS (〜 U+301C
/// and ～ U+FF5E, − and －, ‖ and ∥ have one form there): the program would show and speak the
/// two alike. Nothing when there is none, or when `name` itself is a learner already.
std::optional<std::string> learnerNamedAlike(const std::filesystem::path& dataFolder, std::string_view name);

struct OpenedLearner {
    std::filesystem::path folder;
    /// The data folder's own level files and history moved into this learner's folder.
    bool migrated = false;
};

/// The learner's folder, made when missing. The first learner of a data folder takes over the
/// data folder's level files and history, so a family or class that starts naming learners
/// keeps the progress made so far. The move goes through a hidden staging folder that becomes the
/// learner's folder only when everything is in it, so an interrupted move is finished by the next
/// call instead of splitting the progress. The name must be valid (checkLearnerName). IN_USE when
/// another program keeps the data folder's progress that would be taken over; FAILED, with the
/// file system's reason and errno, when the folder cannot be made or the progress not moved.
enum class OpenFailed { IN_USE, FAILED };
platform::Result<OpenedLearner, OpenFailed> openLearner(const std::filesystem::path& dataFolder,
                                                        std::string_view name);

/// Finishes a take-over of the data folder's progress that a killed run left half done (a
/// staging folder ".migrating-NAME"), whoever is starting: every start calls it first, with or
/// without a learner's name. A staging folder left empty beside the learner's own folder is
/// removed. Gives the name of the learner whose folder it made, or an empty one.
platform::Result<std::string> finishInterruptedTakeOver(const std::filesystem::path& dataFolder);

/// The files that belong to a learner: the three level files and the history.
std::vector<std::string> learnerFileNames();

}  // namespace learners
