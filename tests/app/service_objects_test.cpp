/*
 * Checks what a ServiceObjects does to the process while it lives and when it goes: the voice and
 * beeper pointers, the speech modes, two stop signals and break checking. Each test prepares a
 * known state, holds the object in an inner block, and looks again after the closing brace has
 * destroyed it.
 */
#include "app/service_objects.h"

#include <gtest/gtest.h>

#include <csignal>

#include "devices/headless/headless_machine.h"
#include "platform/break_checking.h"

TEST(ServiceObjects, ComeAndGoInTheirFixedOrder) {
    platform::HeadlessMachine hardware;
    // Two different values, so that the set events expected at the end prove each mode got its own
    // value back: 7 for mode 1, 9 for mode 2.
    hardware.speech.setMode(1, 7);
    hardware.speech.setMode(2, 9);
    hardware.log.clear();
    platform::Machine machine = hardware.machine();
    {
        ServiceObjects services(machine);
        EXPECT_NE(voice, nullptr);
        EXPECT_NE(beeper, nullptr);
        EXPECT_EQ(hardware.log.events(), (std::vector<platform::HeadlessEvent>{
                                             platform::SpeechQueryEvent{1}, platform::SpeechQueryEvent{2}}));
        // From here the log collects only what the destructor does.
        hardware.log.clear();
    }
    EXPECT_EQ(voice, nullptr);
    EXPECT_EQ(beeper, nullptr);
    // The speech interface goes before the beeper, which leaves the timer at 2000 Hz.
    EXPECT_EQ(hardware.log.events(), (std::vector<platform::HeadlessEvent>{platform::SpeechSetEvent{1, 7},
                                                                           platform::SpeechSetEvent{2, 9},
                                                                           platform::ToneEvent{2000, 0}}));
}

TEST(ServiceObjects, GuardIgnoresStopSignalsForTheRunAndRestoresThem) {
    platform::HeadlessMachine hardware;
    platform::Machine machine = hardware.machine();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTSTP, SIG_DFL);
    // Off beforehand, so that finding it on afterwards shows a change and not a leftover.
    platform::setBreakChecking(false);
    {
        ServiceObjects services(machine);
        struct sigaction now {};
        // With a null new action sigaction only reports the current handler.
        sigaction(SIGINT, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        sigaction(SIGTSTP, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN);
        EXPECT_FALSE(platform::breakChecking());
        // A Ctrl+C from the terminal does nothing now.
        std::raise(SIGINT);
    }
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    // Break checking is on after the run, whatever it was before.
    EXPECT_TRUE(platform::breakChecking());
}
