#pragma once
// Speech through the user's own speech-dispatcher server, with the user's voice settings, when
// one is already running. One connection for the whole run; the text goes as its kana reading.

#include <memory>
#include <mutex>

#include "platform/speech/cancellable_speech_driver.h"
#include "platform/speech/reading_converter.h"
#include "platform/speech/speech_queue.h"

namespace platform {

class SpeechDispatcherDriver final : public CancellableSpeechDriver, private UtteranceSink {
  public:
    /// Connects to a running server without starting one; nothing when none answers. The
    /// converter is taken only when a server answers; without one the texts go as they are.
    static std::unique_ptr<SpeechDispatcherDriver> connect(std::unique_ptr<ReadingConverter>& converter);
    ~SpeechDispatcherDriver() override;

    bool detect() override { return true; }
    std::uint8_t queryMode(std::uint8_t mode) override { return modes_.query(mode); }
    void setMode(std::uint8_t mode, std::uint8_t value) override { modes_.set(mode, value); }
    void speak(std::string_view sjisText) override {
        queue_.push(std::string(sjisText), TextEncoding::ShiftJis);
    }
    void cancel() override { queue_.cancel(); }

  private:
    struct Connection;
    SpeechDispatcherDriver(std::unique_ptr<Connection> connection,
                           std::unique_ptr<ReadingConverter> converter);
    void utter(const std::string& utf8Text, const std::function<bool()>& stillWanted) override;
    void cutOff() override;

    std::unique_ptr<Connection> connection_;
    // Held around the last check and the send, and around the cancel, so that an utterance
    // cancelled while it was being converted is never sent after the cancel.
    std::mutex sendMutex_;
    std::unique_ptr<ReadingConverter> converter_;
    DriverModes modes_;
    SpeechQueue queue_;
};

}  // namespace platform
