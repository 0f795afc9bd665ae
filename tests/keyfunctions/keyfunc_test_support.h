#pragma once
// Shared pieces of the key-function tests: a fresh temporary directory that is both the current
// directory and the program directory, file writing, and a scripted keyboard.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "keyboard/functions/key_definitions.h"
#include "keyboard/functions/key_functions.h"
#include "platform/key_buffer.h"
#include "platform/program_directory.h"
#include "tests/support/scratch_directory.h"

namespace keyfunc_test {

using test_support::writeFile;

inline std::string readFile(const std::filesystem::path& path) {
    return test_support::readFile(path).value_or("");
}

/// Each test runs in a directory of its own, recorded as the program directory, with the
/// key-definition table and the library state as they are at program start. Everything is put
/// back afterwards.
class FreshDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch.emplace("ravik-keyfunc");
        directory = scratch->path();
        recordProgramDirectory((directory / "ravik").string());
        resetKeyDefinitions();
        resetKeyFunctionLibrary();
    }

    void TearDown() override {
        resetKeyFunctionLibrary();  // closes any macro file before the directory goes
        resetKeyDefinitions();
        recordProgramDirectory("");
        scratch.reset();
    }

    void writeKeyDefinitions(std::string_view text) const { writeFile(directory / "keydef98.def", text); }

    std::filesystem::path directory;

  private:
    std::optional<test_support::ScratchDirectory> scratch;
};

/// Keys pressed in advance, each with the shift status it was pressed with.
/// Waiting with nothing pressed is a test failure, so a test sees whether a call took a key.
class ScriptedKeys final : public platform::KeyBuffer {
  public:
    void press(std::uint8_t scanCode, std::uint8_t charCode, std::uint8_t status = 0) {
        queue.push_back({scanCode, charCode, status});
    }
    std::size_t pending() const { return queue.size(); }

    platform::KeyPress waitKey() override {
        if (queue.empty()) {
            throw std::logic_error("waited for a key that the script did not press");
        }
        const platform::KeyPress press = queue.front();
        queue.pop_front();
        currentStatus = press.shiftStatus;
        return press;
    }
    bool hasKey() override { return !queue.empty(); }
    std::uint8_t shiftStatus() override { return currentStatus; }

  private:
    std::deque<platform::KeyPress> queue;
    std::uint8_t currentStatus = 0;
};

/// The integer a call throws, or 0 when it throws nothing.
template <typename Call>
int thrownCode(Call&& call) {
    try {
        call();
    } catch (int code) {
        return code;
    }
    return 0;
}

}  // namespace keyfunc_test
