#include "devices/voice/speech_dispatcher_driver.h"

#include <pwd.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "devices/voice/espeak_synthesizer.h"
#include "platform/sjis.h"
#include "platform/translation.h"
#include "reading/espeak_ng_spelling.h"

namespace platform {

namespace {

/// Texts sent whose end has not been reported: at most this many are remembered.
constexpr std::size_t REMEMBERED_TEXTS = 64;

/// The client's name as the server shows it: user:application:component, no spaces or colons.
std::string clientName() {
    std::string user = "user";
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_name != nullptr) {
        user = entry->pw_name;
    }
    for (char& c : user) {
        if (c == ':' || c == ' ' || c == '\r' || c == '\n') {
            c = '_';
        }
    }
    return user + ":ravik:speech";
}

}  // namespace

int serverRate(int rate, bool espeakNgModule) {
    rate = std::clamp(rate, -100, 100);
    if (!espeakNgModule) {
        return rate;
    }
    // The module makes its rate espeak-ng's words a minute, 175 at 0, in two straight lines up
    // to 450 at 100 and down to 80 at −100: the rate that gives the built-in voice's words a
    // minute for the same setting.
    constexpr double NORMAL = 175;
    constexpr double FASTEST = 450;
    constexpr double SLOWEST = 80;
    const double wanted = EspeakSynthesizer::wordsPerMinute(rate);
    const double moduleRate = wanted >= NORMAL ? (wanted - NORMAL) * 100 / (FASTEST - NORMAL)
                                               : (wanted - NORMAL) * 100 / (NORMAL - SLOWEST);
    return static_cast<int>(std::lround(moduleRate));
}

int serverVolume(int percent, bool espeakNgModule) {
    percent = std::clamp(percent, 0, 100);
    // The module makes its volume espeak-ng's amplitude, volume + 100: 100 percent is its normal
    // amplitude (volume 0), as in the built-in voice; louder would clip. Another module's scale
    // is its own: the whole range.
    return espeakNgModule ? percent - 100 : percent * 2 - 100;
}

std::unique_ptr<SpeechDispatcherDriver> SpeechDispatcherDriver::connect(
    Diagnostics& diagnostics, const SsipAddress& address,
    std::unique_ptr<reading::ReadingConverter>& converter, SpeechDispatcherOptions options,
    Fallback fallback) {
    auto connection = SsipConnection::open(address);
    if (connection == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<SpeechDispatcherDriver>(new SpeechDispatcherDriver(
        diagnostics, std::move(connection), std::move(converter), options, std::move(fallback)));
}

SpeechDispatcherDriver::SpeechDispatcherDriver(Diagnostics& diagnostics,
                                               std::unique_ptr<SsipConnection> connection,
                                               std::unique_ptr<reading::ReadingConverter> converter,
                                               SpeechDispatcherOptions options, Fallback fallback)
    : diagnostics_(diagnostics),
      options_(options),
      makeFallback_(std::move(fallback)),
      connection_(std::move(connection)),
      converter_(std::move(converter)),
      wake_{eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)},
      queue_(*this, diagnostics) {}

SpeechDispatcherDriver::~SpeechDispatcherDriver() {
    // Wakes the worker from any wait on the server; the queue's destructor then stops it,
    // before the members it uses go.
    closing_ = true;
    queue_.cancel();
    // A server that stopped answering is not waited for: the connection is cut under the
    // worker, which the queue's destructor then stops. The worker alone ever resets it.
    const std::lock_guard lock(fallbackMutex_);
    if (connection_ != nullptr) {
        connection_->interrupt();
    }
}

SpeechDispatcherDriver::WakeFd::~WakeFd() {
    if (fd >= 0) {
        close(fd);
    }
}

bool SpeechDispatcherDriver::allHeard() {
    if (!queue_.idle()) {
        return false;
    }
    const std::lock_guard lock(fallbackMutex_);
    return fallback_ == nullptr || fallback_->allHeard();
}

bool SpeechDispatcherDriver::fellBack() {
    const std::lock_guard lock(fallbackMutex_);
    return fallback_ != nullptr;
}

void SpeechDispatcherDriver::cutOff() {
    if (wake_.fd >= 0) {
        const std::uint64_t one = 1;
        // Non-blocking: a counter that is already set wakes the worker just the same.
        [[maybe_unused]] const ssize_t written = write(wake_.fd, &one, sizeof one);
    }
    const std::lock_guard lock(fallbackMutex_);
    if (fallback_ != nullptr) {
        fallback_->cancel();
    }
}

void SpeechDispatcherDriver::drainWakes() {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(wake_.fd, &count, sizeof count);
}

SsipConnection::Clock::time_point SpeechDispatcherDriver::answerDeadline() const {
    return SsipConnection::Clock::now() + options_.answerLimit;
}

void SpeechDispatcherDriver::report(SpeechdReport what, const std::string& text) {
    if (observer_) {
        observer_(what, text);
    }
}

bool SpeechDispatcherDriver::introduce() {
    const auto ok = [this](const std::string& command) {
        const auto reply = connection_->request(command, answerDeadline());
        return reply.has_value() && reply->ok();
    };
    if (!ok("SET SELF CLIENT_NAME " + clientName())) {
        return false;
    }
    // Without the end of each text the next one cannot wait for it.
    if (!ok("SET SELF NOTIFICATION BEGIN on") || !ok("SET SELF NOTIFICATION END on") ||
        !ok("SET SELF NOTIFICATION CANCEL on")) {
        return false;
    }
    // A message is queued behind, not cut by, another client's text; ours never overlap.
    ok("SET SELF PRIORITY message");
    ok("SET SELF LANGUAGE ja");
    // espeak-ng's module takes text only, which its own rules say: the readings go to it spelt
    // so that it says them right, and the rate and volume as the built-in voice has them.
    if (const auto module = connection_->request("GET OUTPUT_MODULE", answerDeadline());
        module && module->ok() && !module->lines.empty()) {
        espeakNgModule_ = module->lines.front().starts_with("espeak-ng");
    }
    // The rest of the voice stays the user's, unless the user set it for RAVIK.
    if (options_.rate) {
        ok("SET SELF RATE " + std::to_string(serverRate(*options_.rate, espeakNgModule_)));
    }
    if (options_.volumePercent) {
        ok("SET SELF VOLUME " + std::to_string(serverVolume(*options_.volumePercent, espeakNgModule_)));
    }
    return connection_ != nullptr;
}

void SpeechDispatcherDriver::noteEvents() {
    while (const auto event = connection_->takeEvent()) {
        const auto sent = sentTexts_.find(event->messageId);
        if (sent == sentTexts_.end()) {
            continue;
        }
        switch (event->kind) {
            case SsipEventKind::Begin:
                report(SpeechdReport::Begin, sent->second);
                break;
            case SsipEventKind::End:
                report(SpeechdReport::End, sent->second);
                sentTexts_.erase(sent);
                break;
            case SsipEventKind::Cancelled:
                report(SpeechdReport::Cancelled, sent->second);
                sentTexts_.erase(sent);
                break;
            case SsipEventKind::Other:
                break;
        }
    }
}

void SpeechDispatcherDriver::utter(const std::string& utf8Text, const std::function<bool()>& stillWanted) {
    if (connection_ == nullptr) {
        handToFallback(utf8Text, stillWanted);
        return;
    }
    if (!introduced_) {
        introduced_ = true;
        if (!introduce()) {
            fallBack(trLater("did not answer"));
            handToFallback(utf8Text, stillWanted);
            return;
        }
    }
    // Wakes from cancels before this utterance are done with; one from here on is seen by the
    // check after the send or by the wait.
    drainWakes();
    std::string text = converter_ != nullptr ? converter_->toKana(utf8Text) : utf8Text;
    if (espeakNgModule_) {
        text = reading::spellForEspeakNgText(text);
    }
    if (text.empty() || !stillWanted()) {
        return;
    }
    const auto queued = connection_->speak(text, answerDeadline());
    if (!queued) {
        fallBack(trLater("stopped answering"));
        handToFallback(utf8Text, stillWanted);
        return;
    }
    if (!queued->ok() || queued->lines.empty()) {
        // A server that refuses what RAVIK says is of no use to the learner, and no prompt may
        // be lost: the built-in voice says this one and the rest.
        fallBack(trLater("refused a text"));
        handToFallback(utf8Text, stillWanted);
        return;
    }
    const std::uint64_t id = std::strtoull(queued->lines.front().c_str(), nullptr, 10);
    if (sentTexts_.size() >= REMEMBERED_TEXTS) {
        sentTexts_.erase(sentTexts_.begin());
    }
    sentTexts_[id] = text;
    report(SpeechdReport::Sent, text);
    if (!waitUntilEnded(id, stillWanted)) {
        // Whether it was heard is not known: it is heard again rather than perhaps never.
        handToFallback(utf8Text, stillWanted);
    }
}

bool SpeechDispatcherDriver::waitUntilEnded(std::uint64_t messageId,
                                            const std::function<bool()>& stillWanted) {
    auto lastHeard = SsipConnection::Clock::now();
    while (true) {
        noteEvents();
        if (!sentTexts_.contains(messageId)) {
            return true;  // ended or cancelled
        }
        if (!stillWanted()) {
            // A cut after the send is told to the server here, so the stale text is not heard.
            if (!cancelOnServer(messageId)) {
                fallBack(trLater("stopped answering"));
            }
            return true;
        }
        switch (connection_->waitForServer(wake_.fd, lastHeard + options_.probeInterval)) {
            case SsipConnection::WaitResult::Readable:
                lastHeard = SsipConnection::Clock::now();
                break;
            case SsipConnection::WaitResult::Woken:
                drainWakes();
                break;
            case SsipConnection::WaitResult::TimedOut:
                // Long texts are silent on the socket for seconds: a question shows whether the
                // server is still there.
                if (!connection_->request("GET RATE", answerDeadline())) {
                    fallBack(trLater("stopped answering"));
                    return false;
                }
                lastHeard = SsipConnection::Clock::now();
                break;
            case SsipConnection::WaitResult::Gone:
                fallBack(trLater("went away"));
                return false;
        }
    }
}

bool SpeechDispatcherDriver::cancelOnServer(std::uint64_t messageId) {
    // The server misses a cancel that comes while it is handing the message to its output
    // module: it answers the cancel, and the message sounds on, whether its begin was reported
    // before the cancel or after. So the message counts as cut only once the server reports
    // its end, and until then the cancel is said again, at once on a begin and otherwise every
    // little while; the next text is sent only then, so that no later cancel can reach it.
    const auto giveUpAt = answerDeadline();
    auto nextCancel = SsipConnection::Clock::now();
    while (true) {
        if (SsipConnection::Clock::now() >= nextCancel) {
            if (!connection_->request("CANCEL SELF", answerDeadline())) {
                return false;
            }
            nextCancel = SsipConnection::Clock::now() + options_.cancelRepeat;
        }
        while (const auto event = connection_->takeEvent()) {
            const bool ours = event->messageId == messageId;
            if (event->kind == SsipEventKind::Begin) {
                if (ours) {
                    nextCancel = SsipConnection::Clock::now();
                }
                continue;
            }
            if (event->kind == SsipEventKind::Other) {
                continue;
            }
            const auto sent = sentTexts_.find(event->messageId);
            if (sent != sentTexts_.end()) {
                report(event->kind == SsipEventKind::End ? SpeechdReport::End : SpeechdReport::Cancelled,
                       sent->second);
                sentTexts_.erase(sent);
            }
            if (ours) {
                return true;
            }
        }
        if (SsipConnection::Clock::now() >= giveUpAt) {
            // It answers but does not report the message's end: go on without it.
            sentTexts_.erase(messageId);
            return true;
        }
        if (SsipConnection::Clock::now() < nextCancel &&
            connection_->waitForServer(-1, std::min(nextCancel, giveUpAt)) ==
                SsipConnection::WaitResult::Gone) {
            return false;
        }
    }
}

void SpeechDispatcherDriver::fallBack(const char* reason) {
    if (connection_ == nullptr) {
        return;
    }
    {
        // Under the lock, so that the destructor never interrupts a connection going away.
        const std::lock_guard lock(fallbackMutex_);
        connection_.reset();
    }
    sentTexts_.clear();
    if (closing_) {
        const std::lock_guard lock(fallbackMutex_);
        fallback_ = std::make_unique<NoSpeechDriver>();
        return;
    }
    std::unique_ptr<CancellableSpeechDriver> builtin =
        makeFallback_ ? makeFallback_(std::move(converter_)) : nullptr;
    // In the language of the program's other messages (the reasons are marked with trLater).
    const std::string told =
        cli::fillIn(trRavik("speech-dispatcher %s; %s"),
                    {trRavik(reason), builtin != nullptr ? trRavik("the built-in voice speaks from here on")
                                                         : trRavik("speech is silent from here on")});
    diagnostics_.report(told);
    if (builtin == nullptr) {
        builtin = std::make_unique<NoSpeechDriver>();
    }
    const std::lock_guard lock(fallbackMutex_);
    fallback_ = std::move(builtin);
}

void SpeechDispatcherDriver::handToFallback(const std::string& utf8Text,
                                            const std::function<bool()>& stillWanted) {
    if (!stillWanted()) {
        return;
    }
    // The fallback is only ever set once, on this thread.
    CancellableSpeechDriver& builtin = *fallback_;
    builtin.speak(utf8ToSjis(utf8Text).value_or(utf8Text));
    // A cut that came between the check and the speak may have missed this text; everything
    // the fallback holds came from here and is older than the cut.
    if (!stillWanted()) {
        builtin.cancel();
        return;
    }
    report(SpeechdReport::HandedToBuiltinVoice, utf8Text);
}

}  // namespace platform
