#pragma once
// Where a data file that ships with the program is found: beside the executable (a build tree),
// else in ../share/ravik (an install's bin/) or ../../share/ravik (an install's libexec/ravik/).
// Found relative to the executable, an install works wherever its prefix is.

#include <filesystem>
#include <optional>
#include <string_view>

namespace reading {

/// The file of this name for an executable in executableFolder; nothing when it is in none of
/// the places.
std::optional<std::filesystem::path> findShippedFile(const std::filesystem::path& executableFolder,
                                                     std::string_view name);
/// The same for the running executable.
std::optional<std::filesystem::path> findShippedFile(std::string_view name);

}  // namespace reading
