#pragma once
// Plays a key script into the headless machine: each key is delivered when the program next
// waits for one, never earlier, so no key of the script is waiting while the program is not
// taking one. The other lines take effect as the runner reaches them, just before the next key.

#include <cstddef>
#include <vector>

#include "platform/headless/headless_machine.h"
#include "programs/headless/script.h"

namespace runner {

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptStep> steps, platform::HeadlessMachine& machine);

    /// Called when the program waits on an empty buffer: delivers the next key, or, when the
    /// script is used up, switches the machine off (throws platform::PowerOff).
    void deliverNextKey();
    /// After the program ended by itself: the lines after the last key delivered take effect.
    void finish();

    bool usedUp() const { return usedUp_; }

private:
    /// Applies one line that is not a key.
    void apply(const ScriptStep& step);

    std::vector<ScriptStep> steps_;
    std::size_t next_ = 0;
    platform::HeadlessMachine& machine_;
    bool caps_ = false;
    bool kana_ = false;
    bool usedUp_ = false;
};

}  // namespace runner
