#include "speech/vdm.h"

vdm* voice = nullptr;

namespace {
constexpr std::uint8_t MODE_1 = 1;
constexpr std::uint8_t MODE_2 = 2;
}  // namespace

vdm::vdm(platform::SpeechDriver& driver) : driver_(driver) {
    detect();
    saveModes();
}

vdm::~vdm() {
    restoreModes();
}

void vdm::detect() {
    present = driver_.detect() ? 1 : 0;
}

void vdm::saveModes() {
    if (!isPresent()) {
        return;
    }
    savedMode1 = driver_.queryMode(MODE_1);
    savedMode2 = driver_.queryMode(MODE_2);
}

void vdm::restoreModes() {
    if (!isPresent()) {
        return;
    }
    driver_.setMode(MODE_1, savedMode1);
    driver_.setMode(MODE_2, savedMode2);
}

void vdm::setMode1(bool flag) {
    if (!isPresent()) {
        return;
    }
    driver_.setMode(MODE_1, flag ? 0 : 1);
}

// The old interface slipped one more request in after mode 1 went to 0: a mode-2 request with
// the query function code whose answer was thrown away, so it changed nothing on the driver.
// Mode 2 means nothing to the drivers that stand in for the old one, so it is left alone here
// between start and exit, and each utterance is exactly the three requests below.
void vdm::speak(std::string_view text) {
    if (!isPresent()) {
        return;
    }
    setMode1(true);
    driver_.speak(text);
    setMode1(false);
}
