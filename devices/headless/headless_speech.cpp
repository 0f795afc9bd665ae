#include "devices/headless/headless_speech.h"

#include <string>

namespace platform {

namespace {
bool isDriverMode(std::uint8_t mode) {
    return mode == 1 || mode == 2;
}

// Kept out of line: GCC 12 inlines the variant's move into the vector and then warns, wrongly,
// that the string member of another alternative may be used uninitialised.
[[gnu::noinline]] void recordEvent(HeadlessLog& log, HeadlessEvent event) {
    log.record(std::move(event));
}
}  // namespace

std::uint8_t HeadlessSpeechDriver::queryMode(std::uint8_t mode) {
    recordEvent(log_, SpeechQueryEvent{mode});
    return isDriverMode(mode) ? modes_[mode - 1] : 0;
}

void HeadlessSpeechDriver::setMode(std::uint8_t mode, std::uint8_t value) {
    recordEvent(log_, SpeechSetEvent{mode, value});
    if (isDriverMode(mode)) {
        modes_[mode - 1] = value;
    }
}

void HeadlessSpeechDriver::speak(std::string_view sjisText) {
    recordEvent(log_, SpeakEvent{std::string(sjisText)});
}

}  // namespace platform
