#pragma once
// A speech driver whose speech can be cut short: the composition root cancels when a key
// arrives, so a learner who types fast hears the key just pressed and not a backlog.

#include "platform/speech_driver.h"

namespace platform {

class CancellableSpeechDriver : public SpeechDriver {
  public:
    /// Silences what is sounding and drops what is queued.
    virtual void cancel() = 0;
    /// True when everything given to speak has been heard or cut: nothing queued, nothing
    /// sounding. Never waits for a speech server.
    virtual bool allHeard() = 0;
    /// The driver as the machine takes it.
    SpeechDriver& driver() { return *this; }
};

/// The two one-byte modes of the old driver, kept as the driver's state: a query returns what
/// was last set, both start at 0. They mean nothing to the drivers here; speech sounds the same
/// whatever they hold, and the program only saves, sets and restores them.
class DriverModes {
  public:
    std::uint8_t query(std::uint8_t mode) const { return isMode(mode) ? values_[mode - 1] : 0; }
    void set(std::uint8_t mode, std::uint8_t value) {
        if (isMode(mode)) {
            values_[mode - 1] = value;
        }
    }

  private:
    static bool isMode(std::uint8_t mode) { return mode == 1 || mode == 2; }
    std::uint8_t values_[2]{};
};

/// No speech here: no engine, no voice or no audio device. The program then runs silently.
class NoSpeechDriver final : public CancellableSpeechDriver {
  public:
    bool detect() override { return false; }
    std::uint8_t queryMode(std::uint8_t) override { return 0; }
    void setMode(std::uint8_t, std::uint8_t) override {}
    void speak(std::string_view) override {}
    void cancel() override {}
    bool allHeard() override { return true; }
};

}  // namespace platform
