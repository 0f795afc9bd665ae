#pragma once
// The drive and directory the program was started from, recorded once at start-up; the
// key-definition table is read from there.

#include <cstddef>
#include <string>
#include <string_view>

/// The integer thrown when no program directory was recorded.
constexpr int NO_PROGRAM_DIRECTORY = 320;
/// The size of the program-directory buffer, terminator included.
constexpr std::size_t PROGRAM_DIRECTORY_SIZE = 80;

/// Splits the start path the way the MS-DOS path functions split one and keeps drive and
/// directory (with its trailing separator). On Linux the drive is always empty; a path without a
/// directory part, or one whose directory does not fit the buffer, records nothing.
void recordProgramDirectory(std::string_view startPath);

/// The path of the running executable (what the program records as its start path, so that its
/// directory is right however it was started: through PATH, a link or the launcher); argv0 when
/// the system cannot tell.
std::string executablePath(const char* argv0);

/// The recorded directory text; throws NO_PROGRAM_DIRECTORY (320) when nothing was recorded.
const char* programDirectory();
