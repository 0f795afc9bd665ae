#pragma once
// The sum of every attached source (the beeper's timeline, the speech engine's samples) for one
// audio device, through a soft limiter so that sources sounding together never clip harshly.
// It also tells its output when it has been idle long enough to pause, and when a source has
// been given sound since.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>

#include "platform/audio_output.h"

namespace platform {

/// Leaves levels up to half of full scale untouched and bends louder ones smoothly towards
/// full scale, never reaching it.
float softLimit(float sample);

class AudioMixer final : public SoundListener {
  public:
    /// Sources one mixer holds at once: the beeper and the speech engine, with room to spare.
    static constexpr std::size_t CAPACITY = 8;
    /// Silence after which the output may pause: longer than any pause inside a lesson's
    /// sounds, which are queued (and so held) anyway.
    static constexpr std::size_t IDLE_AFTER_SAMPLES = AUDIO_SAMPLE_RATE;

    // Program threads. Once removeSource has returned, the audio thread no longer touches the
    // source. addSource throws std::length_error when CAPACITY sources are attached.
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);

    /// Audio thread: writes (not adds) the limited sum of the sources into out. Takes no lock
    /// and never waits, so a program thread changing the sources cannot make it late.
    void mix(std::span<float> out) noexcept;

    /// Audio thread: the mix has been silent for IDLE_AFTER_SAMPLES, no source holds sound,
    /// and nobody has called wake() since the last look. A wake resets the silence.
    bool idle() noexcept;
    /// How many of the last samples mixed were silent (up to IDLE_AFTER_SAMPLES). On the audio
    /// thread, or wherever mix is kept from running at the same time.
    std::size_t trailingSilence() const noexcept { return silentSamples_; }
    /// Any thread: whether wake() has been called since idle() last looked.

    bool wakeRequested() const noexcept { return wakeRequested_.load(); }
    /// Any thread: a source was given sound, or someone watches the output's progress. Tells
    /// the listener set (the output), on the caller's thread.
    void wake() noexcept;
    /// The output to tell of every wake; set before the output starts, never changed after.
    void setWakeListener(SoundListener* listener) noexcept { wakeListener_ = listener; }

    void soundGiven() noexcept override { wake(); }

  private:
    bool anySourceHoldsSound() noexcept;

    std::array<std::atomic<AudioSource*>, CAPACITY> slots_{};
    // Odd while the audio thread is inside mix: a removal waits until a mix that may have read
    // the removed source has finished.
    std::atomic<std::uint64_t> mixCount_{0};
    std::mutex changeMutex_;  ///< between program threads only; the audio thread never takes it

    std::size_t silentSamples_ = 0;  // audio thread only
    std::atomic<bool> wakeRequested_{false};
    SoundListener* wakeListener_ = nullptr;
};

}  // namespace platform
