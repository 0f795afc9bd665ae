#pragma once
// Each test runs in a fresh directory of its own as the current directory, since the level and
// question files are opened by their bare names.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scratch_directory.h"

class InTemporaryDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace("ravik-challenge");
        directory_ = scratch_->path();
    }

    void TearDown() override { scratch_.reset(); }

    /// Writes bytes exactly as given (no text-mode translation).
    static void writeFile(const std::string& name, const std::string& bytes) {
        test_support::writeFile(name, bytes);
    }

    static std::optional<std::string> readFile(const std::string& name) {
        return test_support::readFile(name);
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

    std::filesystem::path directory_;

  private:
    std::optional<test_support::ScratchDirectory> scratch_;
};
