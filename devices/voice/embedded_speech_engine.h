#pragma once
// The embedded speech engine: a queue of utterances, a worker that renders each into samples at
// the output rate, and the audio source the output mixes them from.

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devices/voice/sample_voice.h"
#include "devices/voice/speech_audio_source.h"
#include "devices/voice/speech_queue.h"
#include "devices/voice/utterance_renderer.h"

namespace platform {

class EmbeddedSpeechEngine final : private UtteranceSink {
  public:
    /// An utterance reaches the output only once this much of it is rendered (or all of it):
    /// the largest block a device takes, 21 ms of sound, rendered in a fraction of a
    /// millisecond.
    static constexpr std::size_t OPENING_SAMPLES = 1024;
    /// The pause between two separate utterances, like the pauses inside a text, so that one
    /// does not run into the next (a key's name into the next question). An utterance after a
    /// cut, or after as long a silence already, starts at once.
    static constexpr std::size_t UTTERANCE_GAP_SAMPLES = AUDIO_SAMPLE_RATE * 180 / 1000;

    /// Nothing when the rate conversion cannot be set up.
    /// volumePercent: the loudness, 0 … 100 percent of the voice's own. diagnostics: told of an
    /// utterance that could not be spoken.
    static std::unique_ptr<EmbeddedSpeechEngine> create(Diagnostics& diagnostics,
                                                        std::unique_ptr<SampleVoice> voice,
                                                        int volumePercent = 100);
    ~EmbeddedSpeechEngine() override;

    /// Queues one utterance; returns at once.
    void speak(std::string text, TextEncoding encoding) { queue_.push(std::move(text), encoding); }
    /// Silences what is sounding and drops what is queued.
    void cancel() { queue_.cancel(); }
    /// Waits until everything queued has been rendered into the audio source.
    void waitUntilRendered() { queue_.waitUntilIdle(); }
    /// Waits until everything queued has been rendered and taken by the output.
    void waitUntilHeard();
    /// True when everything queued has been rendered and taken by the output.
    bool allHeard() { return queue_.idle() && source_.pendingSamples() == 0; }

    /// The source to attach to the audio output.
    SpeechAudioSource& audio() { return source_; }
    /// Called on the worker thread when an utterance's first audible sample is ready to be
    /// heard (for measurements). May be set from any thread at any time; it takes effect from
    /// the next utterance on.
    void setFirstSampleObserver(std::function<void()> observer);

  private:
    EmbeddedSpeechEngine(Diagnostics& diagnostics, std::unique_ptr<SampleVoice> voice,
                         std::unique_ptr<UtteranceRenderer> renderer);
    void utter(const std::string& utf8Text, const std::function<bool()>& stillWanted) override;
    void cutOff() override { source_.cut(); }
    /// Writes the silence that keeps this utterance apart from the one before; false when the
    /// utterance is no longer wanted.
    bool keepApart(std::uint64_t generation, const std::function<bool()>& stillWanted);

    std::unique_ptr<SampleVoice> voice_;
    std::unique_ptr<UtteranceRenderer> renderer_;
    SpeechAudioSource source_;
    std::vector<float> opening_;  // worker thread only
    std::mutex observerMutex_;    ///< guards firstSampleObserver_; never held while it is called
    std::shared_ptr<const std::function<void()>> firstSampleObserver_;
    // Last, so that its worker stops before anything it uses goes away.
    SpeechQueue queue_;
};

}  // namespace platform
