#pragma once
// The level files: one small file per challenge kind in the learner's folder, holding the level
// in decimal. RAVIK writes them; RAVIK and ravik-report read them with this one reader.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "learners/challenge_kind.h"
#include "platform/own_file.h"

namespace learners {

/// "ravikk.lvl", "ravika.lvl" or "raviko.lvl".
const char* levelFileName(ChallengeKind kind);

struct StoredLevel {
    /// No file of that name: a learner who has not passed a level of this kind (level 1).
    bool missing = false;
    /// The file's integer (strtol rules, sign and 0x / 0 prefixes; the low 16 bits); nothing when
    /// the file exists but holds no integer or cannot be read.
    std::optional<std::int16_t> level;
};

StoredLevel readLevelFile(const std::filesystem::path& path);

/// "a symbolic link", "a FIFO", "a device", "a socket" in the user's language.
const char* describeIntruder(platform::Intruder intruder);

}  // namespace learners
