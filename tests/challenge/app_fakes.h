#pragma once
// Stand-ins, linked in place of the real ones, for what a challenge and the level store call:
// the panels, the key announcement, the console, the effects and the screen clearing. Each
// call is recorded (Shift JIS texts as UTF-8) in the order it happened, and the key
// announcement answers from a script, taking the time that the script says.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/key_announcer.h"
#include "platform/headless/virtual_clock.h"

struct ScriptedAnswer {
    std::int16_t result;
    std::int64_t seconds = 1;
};

struct AppFakes {
    std::vector<std::string> events;
    std::deque<ScriptedAnswer> answers;
    std::deque<std::uint8_t> consoleChars;
    platform::VirtualClock clock;
    /// Run at every console read, before the character is handed out.
    std::function<void()> onConsoleRead;

    AppFakes();
    ~AppFakes();
    AppFakes(const AppFakes&) = delete;
    AppFakes& operator=(const AppFakes&) = delete;

    /// The events that start with this prefix.
    std::vector<std::string> matching(const std::string& prefix) const;
};

/// A right or wrong answer taking this many seconds, or Shift+ESC.
inline ScriptedAnswer right(std::int64_t seconds = 1) {
    return {ANNOUNCE_RIGHT, seconds};
}
inline ScriptedAnswer wrong(std::int64_t seconds = 1) {
    return {ANNOUNCE_WRONG, seconds};
}
inline ScriptedAnswer abortKey() {
    return {ANNOUNCE_ABORT, 0};
}
