/*
 * Compares the exact sequence of requests in a headless driver's log, so a wrong order or an extra
 * request fails as surely as a wrong end state. A test gives the driver its starting modes, builds
 * a vdm on it and clears the log between phases, so that each comparison covers one phase.
 * Construction reads the modes and the end of the object's scope puts them back, which is why some
 * tests use an inner block.
 */
#include "speech/vdm.h"

#include <gtest/gtest.h>

#include <optional>

#include "devices/headless/headless_log.h"
#include "devices/headless/headless_speech.h"
#include "speech/speak.h"

namespace {

using platform::HeadlessEvent;
using platform::SpeakEvent;
using platform::SpeechQueryEvent;
using platform::SpeechSetEvent;

struct DriverWithModes {
    DriverWithModes(bool present, std::uint8_t mode1, std::uint8_t mode2) : driver(log, present) {
        driver.setMode(1, mode1);
        driver.setMode(2, mode2);
        log.clear();
    }
    // Declared before the driver, which is constructed on it: members are initialised in this
    // order and destroyed in reverse.
    platform::HeadlessLog log;
    platform::HeadlessSpeechDriver driver;
};

TEST(HeadlessSpeechDriver, QueryReturnsWhatWasLastSetStartingAtZero) {
    platform::HeadlessLog log;
    platform::HeadlessSpeechDriver driver(log, true);
    EXPECT_EQ(driver.queryMode(1), 0);
    EXPECT_EQ(driver.queryMode(2), 0);
    driver.setMode(2, 0xFF);
    driver.setMode(1, 5);
    EXPECT_EQ(driver.queryMode(1), 5);
    EXPECT_EQ(driver.queryMode(2), 0xFF);
    const std::vector<HeadlessEvent> expected{SpeechQueryEvent{1},     SpeechQueryEvent{2},
                                              SpeechSetEvent{2, 0xFF}, SpeechSetEvent{1, 5},
                                              SpeechQueryEvent{1},     SpeechQueryEvent{2}};
    EXPECT_EQ(log.events(), expected);
}

TEST(Vdm, ConstructionDetectsAndSavesModeOneThenModeTwo) {
    // Two different values, so that swapped saves would show.
    DriverWithModes machine(true, 3, 9);
    vdm voiceObject(machine.driver);
    EXPECT_EQ(voiceObject.present, 1);
    EXPECT_EQ(voiceObject.savedMode1, 3);
    EXPECT_EQ(voiceObject.savedMode2, 9);
    const std::vector<HeadlessEvent> expected{SpeechQueryEvent{1}, SpeechQueryEvent{2}};
    EXPECT_EQ(machine.log.events(), expected);
}

TEST(Vdm, EachUtteranceIsModeOneOffThenSpeakThenModeOneOnAndNothingElse) {
    DriverWithModes machine(true, 0, 0);
    vdm voiceObject(machine.driver);
    machine.log.clear();
    voiceObject.speak("\xB1");  // ｱ
    voiceObject.speak("");
    const std::vector<HeadlessEvent> expected{SpeechSetEvent{1, 0}, SpeakEvent{"\xB1"}, SpeechSetEvent{1, 1},
                                              SpeechSetEvent{1, 0}, SpeakEvent{""},     SpeechSetEvent{1, 1}};
    EXPECT_EQ(machine.log.events(), expected);
}

TEST(Vdm, ModeOneStaysOnBetweenUtterancesAndBothModesComeBackAtExit) {
    // Mode 1 starts at 0, unlike the 1 an utterance leaves, so the restore is visible.
    DriverWithModes machine(true, 0, 7);
    {
        vdm voiceObject(machine.driver);
        voiceObject.speak("text");
        EXPECT_EQ(machine.driver.queryMode(1), 1);
        EXPECT_EQ(machine.driver.queryMode(2), 7) << "mode 2 is never changed around an utterance";
        // Queries are logged too, so this comes after the checks above and leaves only what the
        // destructor requests.
        machine.log.clear();
    }
    const std::vector<HeadlessEvent> restored{SpeechSetEvent{1, 0}, SpeechSetEvent{2, 7}};
    EXPECT_EQ(machine.log.events(), restored);
    EXPECT_EQ(machine.driver.queryMode(1), 0);
    EXPECT_EQ(machine.driver.queryMode(2), 7);
}

TEST(Vdm, WithoutDriverNoRequestIsEverMade) {
    DriverWithModes machine(false, 4, 4);
    {
        vdm voiceObject(machine.driver);
        EXPECT_EQ(voiceObject.present, 0);
        voiceObject.speak("text");
        voiceObject.setMode1(true);
        voiceObject.saveModes();
        voiceObject.restoreModes();
    }
    // Checked after the block, so the destructor is covered as well.
    EXPECT_TRUE(machine.log.events().empty());
}

TEST(Speak, GoesToTheProgramsVoiceAndDoesNothingWithoutOne) {
    DriverWithModes machine(true, 0, 0);
    ASSERT_EQ(voice, nullptr);
    speak("lost");
    vdm voiceObject(machine.driver);
    voice = &voiceObject;
    machine.log.clear();
    speak("heard");
    // Cleared while voiceObject still lives; the global pointer would otherwise dangle after this
    // test.
    voice = nullptr;
    speak("lost");
    EXPECT_EQ(machine.log.only<SpeakEvent>(), std::vector<SpeakEvent>{SpeakEvent{"heard"}});
}

}  // namespace
