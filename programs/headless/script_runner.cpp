/*
 * Draws script steps from a source on demand, turning key and type steps into presses and applying
 * the other lines on the way. Steps read while looking ahead wait in a queue that is emptied
 * before the source is asked again, so script order holds. Both delivery methods stop once the key
 * buffer holds something; at the script's end deliverNextKey throws, while deliverEarlyKey just
 * returns. finish applies what remains without pressing keys.
 */
#include "programs/headless/script_runner.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/event_pump.h"
#include "platform/translation.h"
#include "programs/headless/png_snapshot.h"

namespace runner {

ScriptRunner::ScriptRunner(StepSource steps, platform::HeadlessMachine& machine)
    : steps_(std::move(steps)), machine_(machine) {}

platform::Result<void> ScriptRunner::snapshot(const std::string& file) {
    if (painter_ == nullptr) {
        return writePng(machine_.screen.framebuffer(), file);
    }
    // Both sides are widened before multiplying, so the product is never formed in int: 1280 by
    // 800 gives 1,024,000 pixels.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(snapshotWidth_) *
                                      static_cast<std::size_t>(snapshotHeight_));
    painter_->paint(machine_.screen.framebuffer(), {pixels, snapshotWidth_, snapshotHeight_, snapshotWidth_});
    return writePng(pixels, snapshotWidth_, snapshotHeight_, file);
}

void ScriptRunner::apply(const ScriptStep& step) {
    // A command without a branch here, such as EarlyCommand, passes without effect.
    std::visit(
        [&](const auto& command) {
            using T = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<T, LockCommand>) {
                (command.kana ? kana_ : caps_) = command.on;
                // setLocks takes both states at once, so the lock this line does not name is sent
                // again from its member: caps on, then kana on, ends as (true, true).
                machine_.keys.setLocks(caps_, kana_);
            } else if constexpr (std::is_same_v<T, ClockCommand>) {
                machine_.clock.advanceSeconds(command.seconds);
            } else if constexpr (std::is_same_v<T, SnapCommand>) {
                if (const auto written = snapshot(command.file); !written) {
                    throw std::runtime_error(
                        cli::fillIn(tr("line %s: cannot write %s: %s"),
                                    {std::to_string(step.line), command.file, written.failure().message}));
                }
            }
        },
        step.command);
}

std::optional<ScriptStep> ScriptRunner::nextStep() {
    if (lookedAhead_.empty()) {
        return steps_();
    }
    ScriptStep step = std::move(lookedAhead_.front());
    lookedAhead_.pop_front();
    return step;
}

bool ScriptRunner::press(const ScriptStep& step) {
    if (const auto* key = std::get_if<KeyCommand>(&step.command)) {
        machine_.keys.pressKey(key->keyCode, key->heldKeys);
        return true;
    }
    if (const auto* typed = std::get_if<TypeCommand>(&step.command)) {
        machine_.keys.typeChar(typed->charCode);
        return true;
    }
    return false;
}

void ScriptRunner::deliverEarlyKey() {
    // Looks ahead to the next key: the lines before it take effect now only when it is early,
    // so that a script without early keys runs exactly as before.
    bool early = false;
    // Starts at the queue's front, because an earlier look that found no early mark left its steps
    // there. With a clock line and a key queued, the key is found at index 1 without reading the
    // source.
    for (std::size_t at = 0;; ++at) {
        if (at == lookedAhead_.size()) {
            auto step = steps_();
            if (!step) {
                // No key follows: the steps read so far stay queued, unapplied, for deliverNextKey
                // or finish.
                return;
            }
            lookedAhead_.push_back(std::move(*step));
        }
        const Command& command = lookedAhead_[at].command;
        if (std::holds_alternative<EarlyCommand>(command)) {
            early = true;
        } else if (std::holds_alternative<KeyCommand>(command) ||
                   std::holds_alternative<TypeCommand>(command)) {
            break;
        }
    }
    if (!early) {
        return;
    }
    while (auto step = nextStep()) {
        if (press(*step)) {
            if (machine_.keys.pending() > 0) {
                return;
            }
            // The press left the buffer empty, as a shift key does, so the following steps are
            // taken too, up to a key that fills it.
            continue;
        }
        apply(*step);
    }
}

void ScriptRunner::deliverNextKey() {
    while (const auto next = nextStep()) {
        const ScriptStep& step = *next;
        if (!press(step)) {
            apply(step);
            continue;
        }
        // The shift keys alone put nothing into the buffer: go on to the next line then.
        if (machine_.keys.pending() > 0) {
            return;
        }
    }
    // Set before the throw, so usedUp() is already true when PowerOff reaches the caller.
    usedUp_ = true;
    throw platform::PowerOff{};
}

void ScriptRunner::finish() {
    while (const auto next = nextStep()) {
        const ScriptStep& step = *next;
        if (!std::holds_alternative<KeyCommand>(step.command) &&
            !std::holds_alternative<TypeCommand>(step.command)) {
            apply(step);
        }
    }
}

}  // namespace runner
