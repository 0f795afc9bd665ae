#pragma once
// The real audio output: one SDL2 audio device at 48 kHz, mono float, opened once and kept
// running (silence when idle, so the first sound after a pause is not late), pulling a mixer
// of every attached source. Without a usable device the program runs on silently.

#include <cstdint>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio_output.h"

namespace platform {

class SdlAudioOutput final : public AudioOutput {
  public:
    /// Samples per device block: about 11 ms, short enough for a key's sound to feel immediate.
    static constexpr std::uint16_t BLOCK_SAMPLES = 512;

    /// Opens the named device (the system's default when the name is empty, or when the named
    /// one cannot be opened, which one line on stderr tells). On failure isOpen() is false and
    /// one line goes to stderr.
    explicit SdlAudioOutput(const std::string& deviceName = {});
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool isOpen() const override { return device_ != 0; }
    void addSource(AudioSource& source) override { mixer_.addSource(source); }
    void removeSource(AudioSource& source) override { mixer_.removeSource(source); }

  private:
    static void fill(void* userdata, std::uint8_t* stream, int length);

    AudioMixer mixer_;
    std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 when none is open
    bool subsystemStarted_ = false;
};

}  // namespace platform
