#pragma once
// Where the fuzz targets find the shipped data files: beside the target's own executable (the
// build puts both into bin/), or in RAVIK_DATA_DIR when that is set.

#include <cstdlib>
#include <filesystem>

#include "keyboard/functions/key_definitions.h"
#include "platform/program_directory.h"

namespace fuzz {

inline std::filesystem::path shippedDataDirectory() {
    if (const char* dir = std::getenv("RAVIK_DATA_DIR")) {
        return dir;
    }
    const std::filesystem::path self = executablePath(nullptr);
    return self.empty() ? std::filesystem::current_path() : self.parent_path();
}

/// The shipped key-definition table, loaded once for the whole fuzzing run: the key-event text
/// forms name keys by it.
inline bool loadShippedKeyDefinitions() {
    static const bool loaded = [] {
        recordProgramDirectory((shippedDataDirectory() / "ravik").string());
        loadKeyDefinitions();
        return true;
    }();
    return loaded;
}

}  // namespace fuzz
