#pragma once
// ravik.log in the data folder: what the start-up check found, appended at each start so that a
// teacher can look back. It is kept small: once it has reached LESSON_LOG_MAX_BYTES it is moved to
// ravik.log.old (replacing the one before) and begun anew, so the two never hold more than twice
// that.

#include <cstddef>
#include <filesystem>
#include <string_view>

inline constexpr std::size_t LESSON_LOG_MAX_BYTES = 64 * 1024;
inline constexpr const char* LESSON_LOG_FILE_NAME = "ravik.log";
inline constexpr const char* LESSON_LOG_OLD_FILE_NAME = "ravik.log.old";

/// Appends text in one write. Never follows a symbolic link, never writes to anything but a
/// regular file, and never waits; false when nothing could be written.
bool appendLessonLog(const std::filesystem::path& folder, std::string_view text);
