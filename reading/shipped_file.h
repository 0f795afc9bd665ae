#pragma once
// Where a data file that ships with the program is found: beside the executable (a build tree),
// else in ../share/ravik (an install's bin/) or ../../share/ravik (an install's libexec/ravik/).
// Found relative to the executable, an install works wherever its prefix is.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_text.h"

namespace reading {

/// The file of this name for an executable in executableFolder; nothing when it is in none of
/// the places.
std::optional<std::filesystem::path> findShippedFile(const std::filesystem::path& executableFolder,
                                                     std::string_view name);
/// The same for the running executable.
std::optional<std::filesystem::path> findShippedFile(std::string_view name);

/// The bytes of a data file read whole; nothing when it is not a regular file (never waited
/// on), cannot be read, or holds more than mostBytes.
std::optional<std::string> readShippedFile(const std::filesystem::path& file,
                                           std::uintmax_t mostBytes = platform::DATA_FILE_MAX_BYTES);

}  // namespace reading
