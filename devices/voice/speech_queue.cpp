/*
 * Hands queued texts one at a time to a sink on a worker thread. Each text carries the generation
 * current when it was pushed, and a cancel raises that number, so the sink's stillWanted check
 * turns false for older texts. One mutex guards the queue, the generation and the busy and
 * stopping flags.
 */
#include "devices/voice/speech_queue.h"

#include <exception>
#include <string>

#include "platform/sjis.h"
#include "platform/translation.h"

namespace platform {

SpeechQueue::SpeechQueue(UtteranceSink& sink, Diagnostics& diagnostics)
    : sink_(sink), diagnostics_(diagnostics), worker_([this] { run(); }) {}

// Does not call cutOff, so an owner whose sink may be in a long wait has to wake it first, or the
// join lasts as long as that wait.
SpeechQueue::~SpeechQueue() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        pending_.clear();
        ++generation_;
    }
    wake_.notify_all();
    worker_.join();
}

void SpeechQueue::push(std::string text, TextEncoding encoding) {
    {
        const std::lock_guard lock(mutex_);
        pending_.push_back(Utterance{std::move(text), encoding, generation_});
    }
    wake_.notify_one();
}

void SpeechQueue::cancel() {
    {
        const std::lock_guard lock(mutex_);
        pending_.clear();
        // Raised before cutOff, so a worker woken by it already finds its text unwanted: pushed at
        // generation 4, it now compares with 5. A push after this gets 5 and is spoken.
        ++generation_;
    }
    sink_.cutOff();
    idle_.notify_all();
}

void SpeechQueue::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
}

bool SpeechQueue::idle() {
    const std::lock_guard lock(mutex_);
    return pending_.empty() && !busy_;
}

void SpeechQueue::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (stopping_) {
            return;
        }
        Utterance utterance = std::move(pending_.front());
        pending_.pop_front();
        // Set under the same lock as the pop, so idle never sees an empty queue while a text is in
        // hand.
        busy_ = true;
        // stillWanted locks mutex_ itself and would deadlock if it were held here.
        lock.unlock();

        speakOne(std::move(utterance));

        lock.lock();
        busy_ = false;
        if (pending_.empty()) {
            idle_.notify_all();
        }
    }
}

void SpeechQueue::speakOne(Utterance utterance) {
    try {
        // The conversion happens here rather than in push, which must return at once.
        const std::string utf8 = utterance.encoding == TextEncoding::ShiftJis ? sjisToUtf8(utterance.text)
                                                                              : std::move(utterance.text);
        const std::uint64_t generation = utterance.generation;
        sink_.utter(utf8, [this, generation] {
            const std::lock_guard check(mutex_);
            return generation == generation_ && !stopping_;
        });
    } catch (const std::exception& error) {
        // One text that cannot be spoken must not end the program or silence the ones after it.
        if (!failureReported_) {
            failureReported_ = true;
            diagnostics_.report(cli::fillIn(trRavik("an utterance could not be spoken: %s"), {error.what()}));
        }
    } catch (...) {
        if (!failureReported_) {
            failureReported_ = true;
            diagnostics_.report(trRavik("an utterance could not be spoken"));
        }
    }
}

}  // namespace platform
