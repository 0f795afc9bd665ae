#pragma once

#include <cstdint>

#include "display/display_observer.h"
#include "platform/screen.h"

/// Graphics mode for the life of the object: the driver registered, the screen in the
/// 640 × 400 eight-colour mode; destruction returns to text mode.
class GRAPHICS {
  public:
    /// observer: told what the program draws while graphics mode lasts; none: nobody listens.
    GRAPHICS(platform::Screen& screen, std::int16_t registerDriver, std::int16_t startMode,
             DisplayObserver* observer = nullptr);
    ~GRAPHICS();
    GRAPHICS(const GRAPHICS&) = delete;
    GRAPHICS& operator=(const GRAPHICS&) = delete;

    std::int16_t registerDriver = 0;
    std::int16_t driver = 0;
    std::int16_t mode = 0;
};
