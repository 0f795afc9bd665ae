#pragma once
// The beeper's sound as a timeline of segments (a pitch or silence, a length in samples) that
// the program thread appends and the audio thread renders, sample-exact and without gaps.
//
// How the timeline stays safe between the two threads: it is a single-producer,
// single-consumer ring. Only the program thread writes segments and moves `tail_`; only the
// audio thread reads them and moves `head_`. A segment is written completely before `tail_` is
// published with release ordering, and the audio thread reads `tail_` with acquire ordering
// before touching the slot, so it never sees half a segment; the program thread in turn reuses
// a slot only after the audio thread has released it through `head_`. The count of rendered
// samples goes the other way the same way. Nothing is locked, nothing allocates and nothing
// waits on the audio thread, so a tone switch can never be torn or delayed by the other side.
// (On the old machine the same guarantee came from writing the timer with interrupts off.)

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "devices/audio/square_wave_generator.h"
#include "platform/audio_output.h"

namespace platform {

struct BeeperSegment {
    double pitchHz;         // 0: silence
    std::uint32_t samples;  // length at AUDIO_SAMPLE_RATE
};

class BeeperTimeline final : public AudioSource {
  public:
    static constexpr std::size_t CAPACITY = 64;

    /// volume: 0 to 1 of the beeper's full level.
    explicit BeeperTimeline(float volume = 1.0f) : generator_(volume) {}

    // Program thread.
    /// Queues a segment after everything queued; false (nothing queued) when the ring is full.
    bool append(BeeperSegment segment);
    /// Samples ever queued, and of them those the audio thread has rendered (or dropped).
    std::uint64_t appendedSamples() const { return appended_.load(std::memory_order_relaxed); }
    std::uint64_t renderedSamples() const { return rendered_.load(std::memory_order_acquire); }
    /// The largest block the audio thread has asked for so far: how far ahead it reads.
    std::uint32_t largestBlockSamples() const { return largestBlock_.load(std::memory_order_relaxed); }
    /// Blocks the audio thread has asked for: it grows while the device plays, even in silence.
    std::uint64_t blocksPulled() const { return blocksPulled_.load(std::memory_order_relaxed); }
    /// Asks the audio thread to drop everything queued and fall silent at its next block.
    void silence() { silenceRequested_.store(true, std::memory_order_release); }

    // Audio thread.
    /// Adds the next out.size() samples of the timeline; once it has run out, adds nothing
    /// (silence) without advancing, so a segment queued late still plays whole.
    void mixInto(std::span<float> out) noexcept override;
    /// Any thread: segments are queued that the audio thread has not yet rendered.
    bool holdsSound() const noexcept override {
        return renderedSamples() < appended_.load(std::memory_order_acquire);
    }

  private:
    bool takeNextSegment() noexcept;
    bool nextSegmentIsTone() const noexcept;
    void dropEverything() noexcept;

    std::array<BeeperSegment, CAPACITY> ring_{};
    std::atomic<std::size_t> head_{0};  // next slot to read; moved by the audio thread only
    std::atomic<std::size_t> tail_{0};  // next slot to write; moved by the program thread only
    std::atomic<std::uint64_t> rendered_{0};
    std::atomic<std::uint32_t> largestBlock_{0};
    std::atomic<std::uint64_t> blocksPulled_{0};
    std::atomic<bool> silenceRequested_{false};
    std::atomic<std::uint64_t> appended_{0};  // written by the program thread only

    // Audio thread only.
    BeeperSegment current_{};
    std::uint32_t currentLeft_ = 0;
    SquareWaveGenerator generator_;
};

}  // namespace platform
