#pragma once
// The sum of every attached source (the beeper's timeline, the speech engine's samples) for one
// audio device, through a soft limiter so that sources sounding together never clip harshly.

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

class AudioMixer {
  public:
    /// Sources one mixer holds at once: the beeper and the speech engine, with room to spare.
    static constexpr std::size_t CAPACITY = 8;

    // Program threads. Once removeSource has returned, the audio thread no longer touches the
    // source. addSource throws std::length_error when CAPACITY sources are attached.
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);

    /// Audio thread: writes (not adds) the limited sum of the sources into out. Takes no lock
    /// and never waits, so a program thread changing the sources cannot make it late.
    void mix(std::span<float> out) noexcept;

  private:
    std::array<std::atomic<AudioSource*>, CAPACITY> slots_{};
    // Odd while the audio thread is inside mix: a removal waits until a mix that may have read
    // the removed source has finished.
    std::atomic<std::uint64_t> mixCount_{0};
    std::mutex changeMutex_;  ///< between program threads only; the audio thread never takes it
};

}  // namespace platform
