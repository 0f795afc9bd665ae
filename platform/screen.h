#pragma once

#include "platform/framebuffer.h"

namespace platform {

/// The display the framebuffer is shown on. Drawing changes the framebuffer only; the screen
/// shows it whenever the program waits (for a key or a delay), through the event pump.
class Screen {
  public:
    virtual ~Screen() = default;
    virtual Framebuffer& framebuffer() = 0;
    /// Shows the framebuffer now.
    virtual void present() = 0;
};

}  // namespace platform
