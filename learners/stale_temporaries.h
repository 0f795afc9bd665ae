#pragma once
// A level file (and the result journal) is written to "NAME.PID.N.tmp" beside it and renamed over it. A
// writer that was killed in between leaves its temporary behind; these are removed at start-up.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

namespace learners {

/// A temporary younger than this may belong to a writer that is still at work.
constexpr std::chrono::seconds STALE_TEMPORARY_AGE{60};

/// True for a name of the level writer's own pattern: ravikk.lvl, ravika.lvl, raviko.lvl or
/// .pending-result, ".", decimal digits (the writer's process id), ".", decimal digits, ".tmp".
bool isLevelTemporaryName(std::string_view name);

/// Removes, in this one folder (not below it), the regular files of that pattern whose writer is
/// not running or that are older than STALE_TEMPORARY_AGE. Symbolic links, folders and every
/// other name are left alone. Returns how many were removed.
int removeStaleLevelTemporaries(const std::filesystem::path& folder);

/// The same for the temporaries of every file whose name isTarget accepts (the launcher's
/// seeded files).
int removeStaleTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(std::string_view target)>& isTarget);

}  // namespace learners
