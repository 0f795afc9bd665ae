#pragma once
// The whole program on the headless machine, in a fresh working directory of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "platform/event_pump.h"
#include "platform/headless/headless_machine.h"
#include "platform/sjis.h"

/// Shift JIS of a UTF-8 literal, for readable expectations.
inline std::string sjis(std::string_view utf8) { return platform::utf8ToSjis(utf8).value(); }

/// A fresh temporary directory that is the current directory while the object lives.
class ScratchDirectory {
public:
    ScratchDirectory() : previous_(std::filesystem::current_path()) {
        path_ = std::filesystem::temp_directory_path() /
                ("ravik-app-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, std::string_view bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
    }

    /// Copies a shipped data file (built into RAVIK_DATA_DIR) here.
    void copyShipped(const std::string& name) const {
        const char* dataDir = std::getenv("RAVIK_DATA_DIR");
        ASSERT_NE(dataDir, nullptr) << "RAVIK_DATA_DIR is not set";
        std::filesystem::copy_file(std::filesystem::path(dataDir) / name, path_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    static int& counter() {
        static int value = 0;
        return value;
    }
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

/// Thrown by the wait hook when the test's keys are used up, to end the run.
struct KeysUsedUp {};

class AppTest : public ::testing::Test {
protected:
    AppTest() {
        hardware.keys.setWaitHook([](platform::HeadlessKeyboard&) { throw KeysUsedUp{}; });
    }

    /// Runs the program from start until it ends by itself (true) or waits for a key after the
    /// test's keys are used up (false).
    bool runProgram() {
        platform::Machine machine = hardware.machine();
        ServiceObjects services(machine);
        Ravik program(machine);
        try {
            program.run("/opt/ravik/ravik");
        } catch (const KeysUsedUp&) {
            return false;
        }
        return true;
    }

    std::vector<std::string> spoken() const {
        std::vector<std::string> texts;
        for (const auto& e : hardware.log.only<platform::SpeakEvent>()) {
            texts.push_back(e.sjisText);
        }
        return texts;
    }

    ScratchDirectory directory;
    platform::HeadlessMachine hardware;
};
