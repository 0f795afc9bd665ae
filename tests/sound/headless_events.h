#pragma once
// Readable expectations and failure messages for the headless beeper's log.

#include <ostream>

#include "platform/headless/headless_log.h"

namespace platform {

inline void PrintTo(const ToneEvent& tone, std::ostream* out) {
    *out << tone.frequencyHz << " Hz/" << tone.durationMs << " ms";
}
inline void PrintTo(const RestEvent& rest, std::ostream* out) {
    *out << "rest " << rest.durationMs << " ms";
}

}  // namespace platform

inline platform::HeadlessEvent tone(std::uint16_t frequencyHz, std::uint32_t durationMs) {
    return platform::ToneEvent{frequencyHz, durationMs};
}
inline platform::HeadlessEvent rest(std::uint32_t durationMs) {
    return platform::RestEvent{durationMs};
}
