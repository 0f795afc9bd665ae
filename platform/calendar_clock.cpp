/*
 * Reads the system clock through std::time, dropping fractions of a second.
 */
#include "platform/calendar_clock.h"

#include <ctime>

namespace platform {

std::int64_t SystemCalendarClock::nowSeconds() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

}  // namespace platform
