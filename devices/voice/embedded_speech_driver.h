#pragma once
// The driver of the embedded engine: speaks through the reading conversion and espeak-ng into
// the shared audio output.

#include <memory>

#include "devices/voice/cancellable_speech_driver.h"
#include "devices/voice/embedded_speech_engine.h"
#include "platform/audio_output.h"

namespace platform {

class EmbeddedSpeechDriver final : public CancellableSpeechDriver {
  public:
    /// Attaches the engine's samples to the output for as long as the driver lives.
    EmbeddedSpeechDriver(AudioOutput& output, std::unique_ptr<EmbeddedSpeechEngine> engine);
    ~EmbeddedSpeechDriver() override;
    EmbeddedSpeechDriver(const EmbeddedSpeechDriver&) = delete;
    EmbeddedSpeechDriver& operator=(const EmbeddedSpeechDriver&) = delete;

    bool detect() override { return true; }
    std::uint8_t queryMode(std::uint8_t mode) override { return modes_.query(mode); }
    void setMode(std::uint8_t mode, std::uint8_t value) override { modes_.set(mode, value); }
    void speak(std::string_view sjisText) override {
        engine_->speak(std::string(sjisText), TextEncoding::ShiftJis);
    }
    void cancel() override { engine_->cancel(); }
    bool allHeard() override { return engine_->allHeard(); }

    EmbeddedSpeechEngine& engine() { return *engine_; }

  private:
    AudioOutput& output_;
    std::unique_ptr<EmbeddedSpeechEngine> engine_;
    DriverModes modes_;
};

}  // namespace platform
