#pragma once
// Time on the headless machine: it never passes for real. Delays and tunes move it on.

#include <cstdint>

#include "platform/calendar_clock.h"

namespace platform {

class VirtualClock final : public CalendarClock {
public:
    explicit VirtualClock(std::int64_t startSeconds = 1'000'000'000) : startSeconds_(startSeconds) {}
    std::int64_t nowSeconds() override { return startSeconds_ + static_cast<std::int64_t>(elapsedMs_ / 1000); }
    std::uint64_t elapsedMs() const { return elapsedMs_; }
    void advanceMs(std::uint64_t milliseconds) { elapsedMs_ += milliseconds; }
    void advanceSeconds(std::int64_t seconds) { startSeconds_ += seconds; }

private:
    std::int64_t startSeconds_;
    std::uint64_t elapsedMs_ = 0;
};

}  // namespace platform
