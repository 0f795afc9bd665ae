#pragma once
// Runs a shell command as the tests start the project's programs, and gives back what it wrote on
// standard output and how it ended.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct CommandOutput {
    /// The exit status; −1 when the command could not be started or did not exit by itself.
    int status = -1;
    /// Standard output, byte for byte.
    std::string out;

    /// Standard output split into lines, without their line feeds.
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::istringstream text(out);
        for (std::string line; std::getline(text, line);) {
            result.push_back(line);
        }
        return result;
    }

    /// What a ravik-headless transcript on standard output says was spoken, a text each.
    std::vector<std::string> spoken() const {
        std::vector<std::string> result;
        for (const std::string& line : lines()) {
            if (line.starts_with("speak\t")) {
                result.push_back(line.substr(6));
            }
        }
        return result;
    }
};

inline CommandOutput runCommand(const std::string& command) {
    CommandOutput result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    std::array<char, 8192> buffer{};
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), got);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace test_support
