#pragma once
// One audio device, opened once and kept open, fed by a mixer of sources: the beeper's timeline
// and the speech engine's samples. An output that can pause its stream cleanly (a sound
// server's) pauses it after a while of silence with nothing to come, until a source is given
// sound.

#include <atomic>
#include <cstdint>
#include <span>

namespace platform {

/// The rate every source delivers at; the device converts if it must.
constexpr int AUDIO_SAMPLE_RATE = 48000;

/// Hears at once that a source has been given sound, on the thread that gave it.
class SoundListener {
  public:
    virtual void soundGiven() noexcept = 0;

  protected:
    ~SoundListener() = default;
};

/// A producer of mono samples. mixInto runs on the audio thread: it must not block, allocate
/// or throw, and adds (not writes) its next out.size() samples into out.
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    virtual void mixInto(std::span<float> out) noexcept = 0;
    /// True while the source holds sound not yet mixed (samples, queued segments of silence
    /// or tone). An output that has been silent a while pauses only when no source holds any.
    /// Any thread.
    virtual bool holdsSound() const noexcept = 0;

    /// Set by the mixer the source is attached to (null when detached).
    void setListener(SoundListener* listener) noexcept { listener_.store(listener); }

  protected:
    /// Every source calls this right after it has been given sound, once that sound is there
    /// to be mixed, so that a paused output takes it at once.
    void announceSound() const noexcept {
        if (SoundListener* listener = listener_.load()) {
            listener->soundGiven();
        }
    }

  private:
    std::atomic<SoundListener*> listener_{nullptr};
};

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    /// False when no device could be opened: sources are then never pulled.
    virtual bool isOpen() const = 0;
    /// A source stays attached until removed; removal waits until the audio thread has let go.
    virtual void addSource(AudioSource& source) = 0;
    virtual void removeSource(AudioSource& source) = 0;
    /// Someone is watching the device's progress (how many blocks it has taken): a paused
    /// output plays again at once and stays playing for a while. Any thread; cheap.
    virtual void keepAwake() noexcept {}
};

}  // namespace platform
