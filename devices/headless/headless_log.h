#pragma once
// What the headless machine's services did, in the order they did it. Tests read it; the
// headless runner prints it as the transcript.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

struct SpeechQueryEvent {
    std::uint8_t mode;
    bool operator==(const SpeechQueryEvent&) const = default;
};
struct SpeechSetEvent {
    std::uint8_t mode;
    std::uint8_t value;
    bool operator==(const SpeechSetEvent&) const = default;
};
struct SpeakEvent {
    std::string sjisText;
    bool operator==(const SpeakEvent&) const = default;
};
/// A tone: the frequency toneOn received and the milliseconds until toneOff.
struct ToneEvent {
    std::uint16_t frequencyHz;
    std::uint32_t durationMs;
    bool operator==(const ToneEvent&) const = default;
};
/// A delay with the beeper off.
struct RestEvent {
    std::uint32_t durationMs;
    bool operator==(const RestEvent&) const = default;
};

using HeadlessEvent = std::variant<SpeechQueryEvent, SpeechSetEvent, SpeakEvent, ToneEvent, RestEvent>;

class HeadlessLog {
  public:
    using Listener = std::function<void(const HeadlessEvent&)>;

    /// From now on every event goes to the listener as it happens and is not kept, so a long
    /// run (the headless runner's) needs no more memory at the end than at the start.
    void streamTo(Listener listener) { listener_ = std::move(listener); }

    void record(HeadlessEvent event) {
        if (listener_) {
            listener_(event);
            return;
        }
        events_.push_back(std::move(event));
    }
    const std::vector<HeadlessEvent>& events() const { return events_; }
    void clear() { events_.clear(); }

    /// The events of one kind, in order.
    template <typename Event>
    std::vector<Event> only() const {
        std::vector<Event> result;
        for (const auto& event : events_) {
            if (const auto* e = std::get_if<Event>(&event)) {
                result.push_back(*e);
            }
        }
        return result;
    }

  private:
    std::vector<HeadlessEvent> events_;
    Listener listener_;
};

}  // namespace platform
