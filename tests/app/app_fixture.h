#pragma once
// The whole program on the headless machine, in a fresh working directory of its own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "devices/headless/headless_machine.h"
#include "platform/event_pump.h"
#include "platform/sjis.h"
#include "tests/support/headless_program.h"
#include "tests/support/scratch_directory.h"

/// Shift JIS of a UTF-8 literal, for readable expectations.
inline std::string sjis(std::string_view utf8) {
    return platform::utf8ToSjis(utf8).value();
}

using test_support::ScratchDirectory;

using test_support::KeysUsedUp;

class AppTest : public ::testing::Test {
  protected:
    AppTest() {
        hardware.keys.setWaitHook([](platform::HeadlessKeyboard&) { throw KeysUsedUp{}; });
    }

    /// Runs the program from start until it ends by itself (true) or waits for a key after the
    /// test's keys are used up (false).
    bool runProgram() { return test_support::runHeadlessProgram(hardware); }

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
