#pragma once
// The program's contact with the resident speech driver: detection, the two one-byte driver
// modes saved at start and written back at the end, and one request sequence per utterance.

#include <cstdint>
#include <string_view>

#include "platform/speech_driver.h"

class vdm {
  public:
    /// Detects the driver and saves both of its modes.
    explicit vdm(platform::SpeechDriver& driver);
    /// Writes both saved modes back.
    ~vdm();
    vdm(const vdm&) = delete;
    vdm& operator=(const vdm&) = delete;

    /// One utterance: mode 1 to 0, the speak request, mode 1 to 1. The text goes unchanged,
    /// an empty one included.
    void speak(std::string_view text);
    /// Mode 1 to 0 when the flag is true, to 1 when it is false.
    void setMode1(bool flag);
    /// Whether everything spoken has been heard (or cut by a key); true without a driver.
    bool allHeard() { return !isPresent() || driver_.allHeard(); }

    void detect();
    void saveModes();
    void restoreModes();

    /// 1 when the driver was found at construction, else 0; never changes afterwards.
    std::int16_t present = 0;
    std::uint8_t savedMode1 = 0;
    std::uint8_t savedMode2 = 0;

  private:
    bool isPresent() const { return present == 1; }

    platform::SpeechDriver& driver_;
};

/// The program's one vdm while the service-object holder keeps it alive; null otherwise, and
/// speak then does nothing.
extern vdm* voice;
