#pragma once
// One audio device, opened once and kept running (silence when idle), fed by a mixer of
// sources: the beeper's timeline and the speech engine's samples.

#include <cstdint>
#include <span>

namespace platform {

/// The rate every source delivers at; the device converts if it must.
constexpr int AUDIO_SAMPLE_RATE = 48000;

/// A producer of mono samples. mixInto runs on the audio thread: it must not block, allocate
/// or throw, and adds (not writes) its next out.size() samples into out.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    virtual void mixInto(std::span<float> out) noexcept = 0;
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// False when no device could be opened: sources are then never pulled.
    virtual bool isOpen() const = 0;
    /// A source stays attached until removed; removal waits until the audio thread has let go.
    virtual void addSource(AudioSource& source) = 0;
    virtual void removeSource(AudioSource& source) = 0;
};

}  // namespace platform
