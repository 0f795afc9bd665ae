#pragma once
// Where the fuzz targets find the shipped data files: beside the target's own executable (the
// build puts both into bin/), or in RAVIK_DATA_DIR when that is set.

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzz {

inline std::filesystem::path shippedDataDirectory() {
    if (const char* dir = std::getenv("RAVIK_DATA_DIR")) {
        return dir;
    }
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace fuzz
