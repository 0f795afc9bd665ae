#pragma once
// Plays a key script into the headless machine: each key is delivered when the program next
// waits for one, never earlier, so no key of the script is waiting while the program is not
// taking one. The other lines take effect as the runner reaches them, just before the next key.

#include <deque>
#include <functional>
#include <optional>

#include "devices/headless/headless_machine.h"
#include "platform/frame_painter.h"
#include "platform/result.h"
#include "programs/headless/script.h"

namespace runner {

class ScriptRunner {
  public:
    /// Gives the script's steps one after another, nothing at its end.
    using StepSource = std::function<std::optional<ScriptStep>()>;

    ScriptRunner(StepSource steps, platform::HeadlessMachine& machine);
    /// Snapshots painted by this painter at width × height instead of the 640 × 400 framebuffer.
    void paintSnapshotsWith(platform::FramePainter* painter, int width, int height) {
        painter_ = painter;
        snapshotWidth_ = width;
        snapshotHeight_ = height;
    }

    /// Called when the program waits on an empty buffer: delivers the next key, or, when the
    /// script is used up, switches the machine off (throws platform::PowerOff).
    void deliverNextKey();
    /// Called when the program looks whether a key is waiting and none is: when the script's
    /// next key is marked early, delivers it (and the lines before it) now.
    void deliverEarlyKey();
    /// After the program ended by itself: the lines after the last key delivered take effect.
    void finish();

    bool usedUp() const { return usedUp_; }

  private:
    /// Nothing when written, else the reason.
    platform::Result<void> snapshot(const std::string& file);
    /// Applies one line that is not a key.
    void apply(const ScriptStep& step);
    /// The next step, from those looked ahead at first.
    std::optional<ScriptStep> nextStep();
    /// Presses the key of a key or type step; false for any other step.
    bool press(const ScriptStep& step);

    StepSource steps_;
    std::deque<ScriptStep> lookedAhead_;
    platform::HeadlessMachine& machine_;
    bool caps_ = false;
    bool kana_ = false;
    bool usedUp_ = false;
    platform::FramePainter* painter_ = nullptr;
    int snapshotWidth_ = 0;
    int snapshotHeight_ = 0;
};

}  // namespace runner
