#pragma once
// The tests of the tests' virtual machine itself and of ALSA without the program (aplay,
// alsa-lib, the loopback card) boot the machine once each and check no code of the program:
// they run only when RAVIK_TEST_THE_MACHINE=1 asks for them, as after a change to the machine
// (tests/support/alsa_vm/) or to the kernel it boots. Otherwise each is skipped and says so.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace test_support {

class OnlyWhenTheMachineIsTested : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* asked = std::getenv("RAVIK_TEST_THE_MACHINE");
        if (asked == nullptr || std::string_view(asked) != "1") {
            GTEST_SKIP() << "a test of the virtual machine itself, not of the program: "
                            "RAVIK_TEST_THE_MACHINE=1 runs it";
        }
    }
};

}  // namespace test_support
