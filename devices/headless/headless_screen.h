#pragma once

#include "platform/event_pump.h"
#include "platform/screen.h"

namespace platform {

/// A framebuffer in memory; presenting only counts.
class HeadlessScreen final : public Screen {
  public:
    Framebuffer& framebuffer() override { return framebuffer_; }
    void present() override { ++presentCount_; }
    int presentCount() const { return presentCount_; }

  private:
    Framebuffer framebuffer_;
    int presentCount_ = 0;
};

/// Nothing to pump; waiting takes no time.
class HeadlessEventPump final : public EventPump {
  public:
    void pump() override {}
    void waitFor(std::chrono::microseconds) override {}
};

}  // namespace platform
