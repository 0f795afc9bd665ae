/*
 * Keeps the start directory in one fixed buffer, where a zero first byte means nothing was
 * recorded. recordProgramDirectory therefore has to succeed before programDirectory is called,
 * which throws otherwise.
 */
#include "platform/program_directory.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {
std::array<char, PROGRAM_DIRECTORY_SIZE> programDirectoryBuffer{};
}  // namespace

void recordProgramDirectory(std::string_view startPath) {
    programDirectoryBuffer.fill(0);
    const std::size_t lastSeparator = startPath.find_last_of('/');
    if (lastSeparator == std::string_view::npos) {
        return;
    }
    const std::string_view directory = startPath.substr(0, lastSeparator + 1);
    // At most 79 bytes fit, since the zero left by fill ends the text; "/opt/x/run" stores
    // "/opt/x/". An embedded zero would cut the text short for readers.
    if (directory.size() >= programDirectoryBuffer.size() || directory.find('\0') != std::string_view::npos) {
        return;
    }
    std::memcpy(programDirectoryBuffer.data(), directory.data(), directory.size());
}

const char* programDirectory() {
    if (programDirectoryBuffer[0] == 0) {
        throw NO_PROGRAM_DIRECTORY;
    }
    return programDirectoryBuffer.data();
}

std::string executablePath(const char* argv0) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.string();
    }
    return argv0 != nullptr ? argv0 : "";
}
