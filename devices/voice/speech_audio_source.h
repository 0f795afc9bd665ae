#pragma once
// The speech samples waiting to be heard: written by the speech worker, read by the audio
// thread. The audio thread never waits: it takes what is there and adds it to the mix. A cut
// throws away everything written so far, and writes made for an utterance from before the cut
// are refused, so nothing of a cancelled utterance is heard after the cut.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio_output.h"

namespace platform {

class SpeechAudioSource final : public AudioSource {
  public:
    /// Room for this many seconds of speech at the output rate.
    static constexpr std::size_t CAPACITY_SECONDS = 10;

    SpeechAudioSource();

    /// Counts cuts; a writer takes it before an utterance and passes it to write.
    std::uint64_t generation() const { return generation_.load(); }
    /// Appends as many samples as there is room for and returns how many; 0 when generation is
    /// no longer the current one.
    std::size_t write(std::span<const float> samples, std::uint64_t generation);
    /// Throws away everything not yet heard.
    void cut();
    /// Samples written and not yet heard.
    std::size_t pendingSamples() const noexcept;
    /// Said by silenceSinceSpeech when no speech is to be kept apart from: none was heard yet,
    /// or the last was cut.
    static constexpr std::uint64_t NO_SPEECH_BEFORE = UINT64_MAX;
    /// Samples of silence the output has mixed since the last speech sample it took (0 while
    /// speech is still pending), or NO_SPEECH_BEFORE.
    std::uint64_t silenceSinceSpeech() const noexcept;

    void mixInto(std::span<float> out) noexcept override;
    bool holdsSound() const noexcept override { return pendingSamples() > 0; }

  private:
    std::vector<float> ring_;
    std::mutex writerMutex_;
    std::atomic<std::uint64_t> generation_{0};
    // Positions count samples since the start and only grow; the ring index is position % size.
    std::atomic<std::uint64_t> writePosition_{0};
    std::atomic<std::uint64_t> readPosition_{0};
    std::atomic<std::uint64_t> discardBefore_{0};
    std::atomic<std::uint64_t> silence_{NO_SPEECH_BEFORE};
    // Odd while the audio thread is inside mixInto. A writer may reuse the room a cut freed only
    // while it is even: the audio thread then reads the cut's position before it reads samples.
    std::atomic<std::uint64_t> mixCount_{0};
};

}  // namespace platform
