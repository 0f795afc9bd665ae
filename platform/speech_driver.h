#pragma once
// The resident speech driver: a detection result and three requests.

#include <cstdint>
#include <string_view>

namespace platform {

class SpeechDriver {
  public:
    virtual ~SpeechDriver() = default;
    /// Whether a driver is there (the old driver's signature test).
    virtual bool detect() = 0;
    /// Query mode 1 or 2: the mode's current value.
    virtual std::uint8_t queryMode(std::uint8_t mode) = 0;
    /// Set mode 1 or 2.
    virtual void setMode(std::uint8_t mode, std::uint8_t value) = 0;
    /// One utterance of Shift JIS text; returns as soon as the text is queued.
    virtual void speak(std::string_view sjisText) = 0;
    /// True when everything given to speak has been heard or cut by a key: nothing queued,
    /// nothing sounding. Never waits. A driver that cannot tell says true, so that nobody
    /// waits for it.
    virtual bool allHeard() { return true; }
};

}  // namespace platform
