#pragma once

#include <cstdint>

namespace platform {

/// The calendar clock in whole seconds.
class CalendarClock {
  public:
    virtual ~CalendarClock() = default;
    virtual std::int64_t nowSeconds() = 0;
};

/// The system clock.
class SystemCalendarClock final : public CalendarClock {
  public:
    std::int64_t nowSeconds() override;
};

}  // namespace platform
