#pragma once
// An audio output that plays into memory instead of a device, as fast as it is asked to. It is
// also the event pump of the beeper that plays into it: every wait lets the "device" take one
// more block, so a tune renders exactly as the real device would take it, only without waiting.

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

#include "devices/audio/audio_mixer.h"
#include "platform/audio_output.h"
#include "platform/event_pump.h"

namespace platform {

class OfflineAudioOutput final : public AudioOutput, public EventPump {
  public:
    explicit OfflineAudioOutput(std::size_t blockSamples = 512) : blockSamples_(blockSamples) {}

    bool isOpen() const override { return true; }
    void addSource(AudioSource& source) override { mixer_.addSource(source); }
    void removeSource(AudioSource& source) override { mixer_.removeSource(source); }

    void pump() override {}
    void waitFor(std::chrono::microseconds) override { renderBlock(); }

    /// Takes one block from the sources and keeps it.
    void renderBlock();
    std::span<const float> samples() const { return samples_; }
    void clear() { samples_.clear(); }

  private:
    std::size_t blockSamples_;
    AudioMixer mixer_;
    std::vector<float> samples_;
};

}  // namespace platform
