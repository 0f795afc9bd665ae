#pragma once
// Speech through the user's own speech-dispatcher server, with the user's voice settings, when
// one is already running. One connection for the whole run; the text goes as its kana reading.
//
// The utterances wait here, not in the server: each is sent when the one before it has ended,
// so every prompt is heard whole and in order, and what is still to be heard is known here.
// Only cancel (a key) cuts. Only the worker talks to the server, every wait is bounded, and a
// server that stops answering or goes away hands what has not been heard to the built-in voice.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "devices/voice/cancellable_speech_driver.h"
#include "devices/voice/speech_queue.h"
#include "devices/voice/ssip_connection.h"
#include "reading/reading_converter.h"

namespace platform {

struct SpeechDispatcherOptions {
    /// −100 … 100; unset keeps the user's own rate.
    std::optional<int> rate;
    /// 0 … 100 percent of the server's range; unset keeps the user's own volume.
    std::optional<int> volumePercent;
    /// How long the server may take to answer before it counts as stopped; with the probe's
    /// interval, a server that stops is found out within a second.
    std::chrono::milliseconds answerLimit{800};
    /// How long a silent server is waited on, while a text sounds, before it is asked whether
    /// it is still there.
    std::chrono::milliseconds probeInterval{200};
    /// How often a cut text's cancel is said again until the server reports the text's end: a
    /// cancel that comes as the server starts the text is answered but missed.
    std::chrono::milliseconds cancelRepeat{100};
};

/// The server's rate (SET RATE, −100 … 100) for the program's rate setting. For espeak-ng's
/// module, the one at which it speaks as fast as the built-in voice at that setting; for other
/// modules the setting itself.
int serverRate(int rate, bool espeakNgModule);
/// The server's volume (SET VOLUME, −100 … 100) for a volume of 0 … 100 percent. For espeak-ng's
/// module, the one at which it speaks as loud as the built-in voice; for others the whole range.
int serverVolume(int percent, bool espeakNgModule);

/// What happened to a text given to the server (for tests and measurements).
enum class SpeechdReport { Sent, Begin, End, Cancelled, HandedToBuiltinVoice };

class SpeechDispatcherDriver final : public CancellableSpeechDriver, private UtteranceSink {
  public:
    /// Builds the voice that takes over when the server fails, from the converter the driver
    /// no longer needs; nothing leaves the program silent from then on.
    using Fallback =
        std::function<std::unique_ptr<CancellableSpeechDriver>(std::unique_ptr<reading::ReadingConverter>)>;
    /// Called on the worker thread with the kana text concerned.
    using Observer = std::function<void(SpeechdReport, const std::string& text)>;

    /// Connects to the server listening there, without starting one and without waiting for
    /// it; nothing when none listens. The converter is taken only when one does. diagnostics:
    /// told why the server was given up on, and of an utterance that could not be spoken.
    static std::unique_ptr<SpeechDispatcherDriver> connect(
        Diagnostics& diagnostics, const SsipAddress& address,
        std::unique_ptr<reading::ReadingConverter>& converter, SpeechDispatcherOptions options,
        Fallback fallback);
    ~SpeechDispatcherDriver() override;

    bool detect() override { return true; }
    std::uint8_t queryMode(std::uint8_t mode) override { return modes_.query(mode); }
    void setMode(std::uint8_t mode, std::uint8_t value) override { modes_.set(mode, value); }
    void speak(std::string_view sjisText) override {
        queue_.push(std::string(sjisText), TextEncoding::ShiftJis);
    }
    /// Only flags the cut and wakes the worker, which tells the server: never waits for it.
    void cancel() override { queue_.cancel(); }
    bool allHeard() override;

    /// Set before the first speak.
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    /// True once the built-in voice has taken over.
    bool fellBack();

  private:
    SpeechDispatcherDriver(Diagnostics& diagnostics, std::unique_ptr<SsipConnection> connection,
                           std::unique_ptr<reading::ReadingConverter> converter,
                           SpeechDispatcherOptions options, Fallback fallback);
    void utter(const std::string& utf8Text, const std::function<bool()>& stillWanted) override;
    void cutOff() override;

    SsipConnection::Clock::time_point answerDeadline() const;
    /// Names the client and asks for the events and the settings; false when the server does
    /// not answer or cannot report when speech ends.
    bool introduce();
    /// Waits for the message's end, a cut or a failure; false when the server failed.
    bool waitUntilEnded(std::uint64_t messageId, const std::function<bool()>& stillWanted);
    /// Cancels the message, again and again, until the server reports it ended; false when the
    /// server failed to answer.
    bool cancelOnServer(std::uint64_t messageId);
    void noteEvents();
    void report(SpeechdReport what, const std::string& text);
    /// Switches to the built-in voice for the rest of the run, saying why once.
    void fallBack(const char* reason);
    void handToFallback(const std::string& utf8Text, const std::function<bool()>& stillWanted);
    void drainWakes();

    Diagnostics& diagnostics_;
    SpeechDispatcherOptions options_;
    Fallback makeFallback_;
    Observer observer_;
    DriverModes modes_;
    // The worker's alone: the connection (which the destructor may only interrupt, under
    // fallbackMutex_, as the worker resets it only under that lock), the converter and the
    // texts sent, by message id.
    std::unique_ptr<SsipConnection> connection_;
    std::unique_ptr<reading::ReadingConverter> converter_;
    std::map<std::uint64_t, std::string> sentTexts_;
    bool introduced_ = false;
    /// The server speaks through its espeak-ng module, which is given spellings it says right.
    bool espeakNgModule_ = false;
    // Written by cutOff on the cancelling thread, read by the worker while it waits.
    struct WakeFd {
        int fd = -1;
        ~WakeFd();
    } wake_;
    // Set when the driver goes: a server that fails then is only let go, not replaced.
    std::atomic<bool> closing_{false};
    std::mutex fallbackMutex_;
    std::unique_ptr<CancellableSpeechDriver> fallback_;
    // Last, so that its worker stops before anything it uses goes away.
    SpeechQueue queue_;
};

}  // namespace platform
