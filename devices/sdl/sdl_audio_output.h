#pragma once
// The real audio output: one SDL2 audio device at 48 kHz, mono float, opened once and kept
// running (silence when idle, so the first sound after a pause is not late), pulling a mixer
// of every attached source. Without a usable device the program runs on silently.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/audio/audio_mixer.h"
#include "platform/audio_output.h"
#include "platform/diagnostics.h"

namespace platform {

class SdlAudioOutput final : public AudioOutput {
  public:
    /// Samples per device block: 5.3 ms. A key's name waits on average half a block for the
    /// device to ask for it, so the block is what the learner hears as delay; but the device
    /// wakes the audio thread once a block even when all is silent, and 128 samples doubled
    /// the program's idle load for 1.3 ms less delay.
    static constexpr std::uint16_t BLOCK_SAMPLES = 256;
    /// Samples per block where a sound server (PulseAudio, PipeWire) plays: 21 ms. SDL asks
    /// such a server to hold just one block, and with 256 or 512 samples the server ran dry
    /// inside words on a lightly loaded machine; the server's own latency is larger anyway.
    static constexpr std::uint16_t SERVER_BLOCK_SAMPLES = 1024;

    /// The block for SDL's audio driver of that name.
    static std::uint16_t blockSamplesFor(std::string_view driver);

    /// Opens the named device (the system's default when the name is empty, or when the named
    /// one cannot be opened, which one line to the diagnostics tells). On failure isOpen() is
    /// false and failure() says why; that is not reported, so that whoever owns the output tells
    /// the user once, in its own words.
    explicit SdlAudioOutput(Diagnostics& diagnostics, const std::string& deviceName = {});
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool isOpen() const override { return device_ != 0; }
    /// Why no device is open (SDL's words), empty while one is.
    const std::string& failure() const { return failure_; }
    /// Samples in the last block the device asked for; 0 before its first.
    std::size_t blockSamples() const { return blockSamples_.load(); }
    void addSource(AudioSource& source) override { mixer_.addSource(source); }
    void removeSource(AudioSource& source) override { mixer_.removeSource(source); }

  private:
    static void fill(void* userdata, std::uint8_t* stream, int length);

    AudioMixer mixer_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when none is open
    std::atomic<std::size_t> blockSamples_{0};
    bool subsystemStarted_ = false;
    std::string failure_;
};

}  // namespace platform
