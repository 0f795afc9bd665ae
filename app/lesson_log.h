#pragma once
// ravik.log in the data folder: what the start-up check found, appended at each start so that a
// teacher can look back. It is kept small: once it has reached LESSON_LOG_MAX_BYTES it is moved to
// ravik.log.old (replacing the one before) and begun anew, so the two never hold more than twice
// that.

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "platform/result.h"

inline constexpr std::size_t LESSON_LOG_MAX_BYTES = 64 * 1024;
inline constexpr const char* LESSON_LOG_FILE_NAME = "ravik.log";
inline constexpr const char* LESSON_LOG_OLD_FILE_NAME = "ravik.log.old";

/// Appends text in one write. Never follows a symbolic link, never writes to anything but a
/// regular file, and never waits. On failure (its message in the user's language) the log is as
/// it was: a part that did reach it is cut off again, and a log made for this text is taken
/// away, so a full disk leaves no empty log.
platform::Result<void> appendLessonLog(const std::filesystem::path& folder, std::string_view text);
