#pragma once
// The program is single-threaded and blocking. Every wait (for a key, for a delay) goes through
// the event pump, which keeps the window alive: it handles window events and shows the
// framebuffer. Closing the window switches the machine off: the pump throws PowerOff, which
// unwinds to main so that the service objects are still destroyed in order.

#include <chrono>

namespace platform {

/// Thrown by a wait once the user has closed the window. Deliberately not a std::exception.
struct PowerOff {};

class EventPump {
  public:
    virtual ~EventPump() = default;
    /// Handles pending window events and presents the framebuffer if it changed.
    /// Throws PowerOff when the window has been closed. Never call from a destructor.
    virtual void pump() = 0;
    /// Pumps until the given time has passed (short sleeps in between, never a busy loop).
    virtual void waitFor(std::chrono::microseconds duration) = 0;
};

}  // namespace platform
