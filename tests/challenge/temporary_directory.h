#pragma once
// Each test runs in a fresh directory of its own as the current directory, since the level and
// question files are opened by their bare names.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

class InTemporaryDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "ravik-challenge-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        directory_ = pattern;
        std::filesystem::current_path(directory_);
    }

    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::permissions(directory_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(directory_, ignored);
    }

    /// Writes bytes exactly as given (no text-mode translation).
    static void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }

    static std::optional<std::string> readFile(const std::string& name) {
        std::ifstream file(name, std::ios::binary);
        if (!file) {
            return std::nullopt;
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    /// The names of the files in the test's directory.
    std::vector<std::string> directoryEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool runningAsRoot() { return ::geteuid() == 0; }

    std::filesystem::path directory_;

  private:
    std::filesystem::path previous_;
};
