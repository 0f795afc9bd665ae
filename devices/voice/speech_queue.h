#pragma once
// Utterances waiting to be spoken, in the order given, and the worker thread that speaks them
// one after another, so that asking for speech never waits for it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/diagnostics.h"

namespace platform {

enum class TextEncoding { ShiftJis, Utf8 };

/// What a worker does with each utterance. Runs on the worker thread, except cutOff.
class UtteranceSink {
  public:
    virtual ~UtteranceSink() = default;
    /// Speaks one UTF-8 text; should return soon after stillWanted() turns false.
    virtual void utter(const std::string& utf8Text, const std::function<bool()>& stillWanted) = 0;
    /// Silences what is sounding now; called on the cancelling thread.
    virtual void cutOff() = 0;
};

class SpeechQueue {
  public:
    /// diagnostics: told, once, of an utterance that could not be spoken.
    SpeechQueue(UtteranceSink& sink, Diagnostics& diagnostics);
    /// Drops what is queued and stops the worker after the utterance in progress.
    ~SpeechQueue();
    SpeechQueue(const SpeechQueue&) = delete;
    SpeechQueue& operator=(const SpeechQueue&) = delete;

    /// Queues one utterance and returns at once.
    void push(std::string text, TextEncoding encoding);
    /// Drops every queued utterance and cuts the one in progress.
    void cancel();
    /// Waits until nothing is queued or in progress.
    void waitUntilIdle();
    /// True when nothing is queued or in progress; never waits for the worker.
    bool idle();

  private:
    struct Utterance {
        std::string text;
        TextEncoding encoding;
        std::uint64_t generation;
    };
    void run();
    /// Speaks one utterance; what it throws is reported once and the worker goes on.
    void speakOne(Utterance utterance);

    UtteranceSink& sink_;
    Diagnostics& diagnostics_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Utterance> pending_;
    std::uint64_t generation_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    bool failureReported_ = false;  // worker thread only
    std::thread worker_;
};

}  // namespace platform
