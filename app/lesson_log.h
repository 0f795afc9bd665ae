#pragma once
// ravik.log in the data folder: what the start-up check found, appended at each start so that a
// teacher can look back. It is kept small: once it has reached LESSON_LOG_MAX_BYTES it is moved to
// ravik.log.old (replacing the one before) and begun anew, so the two never hold more than twice
// that.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t LESSON_LOG_MAX_BYTES = 64 * 1024;
inline constexpr const char* LESSON_LOG_FILE_NAME = "ravik.log";
inline constexpr const char* LESSON_LOG_OLD_FILE_NAME = "ravik.log.old";

/// Appends text in one write. Never follows a symbolic link, never writes to anything but a
/// regular file, and never waits. Gives nothing when the whole text was written, else why not
/// (in the user's language); the log is then as it was: a part that did reach it is cut off
/// again, and a log made for this text is taken away, so a full disk leaves no empty log.
[[nodiscard]] std::optional<std::string> appendLessonLog(const std::filesystem::path& folder,
                                                         std::string_view text);
