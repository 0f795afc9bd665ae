#pragma once
// The sum of every attached source (the beeper's timeline, the speech engine's samples) for one
// audio device, through a soft limiter so that sources sounding together never clip harshly.

#include <mutex>
#include <span>
#include <vector>

#include "platform/audio_output.h"

namespace platform {

/// Leaves levels up to half of full scale untouched and bends louder ones smoothly towards
/// full scale, never reaching it.
float softLimit(float sample);

class AudioMixer {
  public:
    AudioMixer() { sources_.reserve(RESERVED_SOURCES); }

    // Program thread. The lock is held only for the change itself; once removeSource has
    // returned, the audio thread no longer touches the source.
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);

    /// Audio thread: writes (not adds) the limited sum of the sources into out.
    void mix(std::span<float> out) noexcept;

  private:
    static constexpr std::size_t RESERVED_SOURCES = 8;
    std::mutex mutex_;
    std::vector<AudioSource*> sources_;
};

}  // namespace platform
