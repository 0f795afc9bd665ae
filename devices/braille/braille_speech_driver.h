#pragma once
// The speech driver as the program reaches it when a braille line is kept: each utterance goes
// to the speech driver behind it and, the same text, to the braille line. The driver counts as
// present when either output is there, so a learner with braille and no voice still reads
// everything.

#include "devices/braille/braille_output.h"
#include "platform/speech_driver.h"

namespace platform {

class BrailleSpeechDriver final : public SpeechDriver {
  public:
    BrailleSpeechDriver(SpeechDriver& speech, BrailleOutput& braille) : speech_(speech), braille_(braille) {}

    bool detect() override {
        speechPresent_ = speech_.detect();
        return true;
    }
    std::uint8_t queryMode(std::uint8_t mode) override {
        return speechPresent_ ? speech_.queryMode(mode) : 0;
    }
    void setMode(std::uint8_t mode, std::uint8_t value) override {
        if (speechPresent_) {
            speech_.setMode(mode, value);
        }
    }
    void speak(std::string_view sjisText) override {
        if (speechPresent_) {
            speech_.speak(sjisText);
        }
        braille_.say(sjisText);
    }
    bool allHeard() override { return !speechPresent_ || speech_.allHeard(); }

  private:
    SpeechDriver& speech_;
    BrailleOutput& braille_;
    /// What the speech driver behind answered to detection; until it is asked, it is taken as
    /// there, so that a caller that speaks without detecting is heard.
    bool speechPresent_ = true;
};

}  // namespace platform
