/*
 * Looks for a data file in three folders relative to the executable, taking the first that has it,
 * and reads such files with a size limit.
 */
#include "reading/shipped_file.h"

#include <system_error>
#include <utility>

#include "platform/program_directory.h"

namespace reading {

std::optional<std::filesystem::path> findShippedFile(const std::filesystem::path& executableFolder,
                                                     std::string_view name) {
    std::error_code error;
    const std::filesystem::path share = std::filesystem::path("share") / "ravik";
    for (const auto& folder :
         {executableFolder, executableFolder / ".." / share, executableFolder / ".." / ".." / share}) {
        const auto candidate = folder / name;
        // With the error code a folder that is missing or cannot be read counts as not having the
        // file, instead of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.lexically_normal();
        }
    }
    return std::nullopt;
}

std::optional<std::string> readShippedFile(const std::filesystem::path& file, std::uintmax_t mostBytes) {
    platform::FileRead<std::string> read = platform::readDataFileBytes(file);
    // The size is checked after reading; exactly mostBytes is still accepted.
    if (!read || read->size() > mostBytes) {
        return std::nullopt;
    }
    return std::move(read).value();
}

std::optional<std::filesystem::path> findShippedFile(std::string_view name) {
    const std::filesystem::path executable = executablePath(nullptr);
    // An empty path would make the search relative to the working directory.
    if (executable.empty()) {
        return std::nullopt;
    }
    return findShippedFile(executable.parent_path(), name);
}

}  // namespace reading
