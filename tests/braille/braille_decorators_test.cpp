// The speech driver and key buffer as the program reaches them with a braille line: every
// utterance goes to both outputs, every key taken starts a new message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/braille/braille_key_buffer.h"
#include "devices/braille/braille_speech_driver.h"
#include "devices/headless/headless_machine.h"
#include "platform/pc98_keyboard.h"

namespace {

// Stands in for the braille line and puts each call into one list, in call order. Keys and
// verdicts become bracketed words among the plain utterances, so comparing a single vector checks
// content, order and count together.
class RecordingBraille final : public platform::BrailleOutput {
  public:
    void say(std::string_view text) override { events.emplace_back(text); }
    void keyTaken() override { events.emplace_back("<key>"); }
    void answerJudged(platform::AnswerVerdict verdict) override {
        events.emplace_back(verdict == platform::AnswerVerdict::RIGHT ? "<right>" : "<wrong>");
    }
    std::vector<std::string> events;
};

// Picks the speak events out of the machine's log, so that other logged calls, such as mode
// changes, do not disturb the comparison.
std::vector<std::string> spoken(const platform::HeadlessMachine& hardware) {
    std::vector<std::string> texts;
    for (const auto& speak : hardware.log.only<platform::SpeakEvent>()) {
        texts.push_back(speak.sjisText);
    }
    return texts;
}

TEST(BrailleSpeechDriver, EachUtteranceGoesToTheSpeechAndTheBrailleLine) {
    platform::HeadlessMachine hardware(true);
    RecordingBraille braille;
    platform::BrailleSpeechDriver driver(hardware.speech, braille);
    EXPECT_TRUE(driver.detect());
    driver.speak("abc");
    EXPECT_EQ(spoken(hardware), std::vector<std::string>{"abc"});
    EXPECT_EQ(braille.events, std::vector<std::string>{"abc"});
}

// Here detect() answers for the pair: it is true although the machine has no voice, so the program
// goes on speaking and the text reaches the braille line alone.
TEST(BrailleSpeechDriver, WithoutAVoiceTheBrailleLineStillGetsEverything) {
    platform::HeadlessMachine hardware(false);
    RecordingBraille braille;
    platform::BrailleSpeechDriver driver(hardware.speech, braille);
    EXPECT_TRUE(driver.detect()) << "the braille line is there";
    driver.setMode(1, 0);
    driver.speak("abc");
    EXPECT_TRUE(spoken(hardware).empty()) << "nothing goes to a speech driver that is not there";
    EXPECT_EQ(braille.events, std::vector<std::string>{"abc"});
}

TEST(BrailleKeyBuffer, AKeyTakenStartsANewMessage) {
    platform::HeadlessMachine hardware;
    RecordingBraille braille;
    platform::BrailleKeyBuffer keys(hardware.keys, braille);
    // The key goes into the wrapped buffer but is read through the wrapper, which is what tells
    // the braille output.
    hardware.keys.pressKey(platform::pc98::KEY_A);
    EXPECT_TRUE(keys.hasKey());
    EXPECT_TRUE(braille.events.empty()) << "a key waiting is not yet taken";
    EXPECT_EQ(keys.waitKey().charCode, 'a');
    // Exactly one entry: the earlier hasKey() added nothing, and waitKey() reports the key once.
    EXPECT_EQ(braille.events, std::vector<std::string>{"<key>"});
}

}  // namespace
