#pragma once
// An event pump that waits for real, as the window's pump does, without a window: for the
// beeper playing into a real audio output in tests.

#include <chrono>
#include <thread>

#include "platform/event_pump.h"

namespace test_support {

struct SleepingPump final : platform::EventPump {
    void pump() override {}
    void waitFor(std::chrono::microseconds duration) override { std::this_thread::sleep_for(duration); }
};

}  // namespace test_support
