#pragma once
// Time on the headless machine: it never passes for real. Delays and tunes move it on.

#include <cstdint>

#include "platform/calendar_clock.h"

namespace platform {

class VirtualClock final : public CalendarClock {
  public:
    explicit VirtualClock(std::int64_t startSeconds = 1'000'000'000) : startSeconds_(startSeconds) {}
    /// Held at the largest value rather than wrapping round, however far the clock was moved.
    std::int64_t nowSeconds() override {
        std::int64_t now = 0;
        const auto elapsed = static_cast<std::int64_t>(elapsedMs_ / 1000);
        return __builtin_add_overflow(startSeconds_, elapsed, &now) ? INT64_MAX : now;
    }
    std::uint64_t elapsedMs() const { return elapsedMs_; }
    void advanceMs(std::uint64_t milliseconds) { elapsedMs_ += milliseconds; }
    /// Moves the calendar on; a move past the largest value holds it there.
    void advanceSeconds(std::int64_t seconds) {
        if (__builtin_add_overflow(startSeconds_, seconds, &startSeconds_)) {
            startSeconds_ = seconds < 0 ? INT64_MIN : INT64_MAX;
        }
    }

  private:
    std::int64_t startSeconds_;
    std::uint64_t elapsedMs_ = 0;
};

}  // namespace platform
