#pragma once
// Where the sound goes once the device or server that played it is gone: the mixer is pulled
// at the pace a sound card would take it, into nowhere, so that speech and tones run their
// course as if heard and nothing waiting for them waits for ever (as SDL does with a device
// that is gone).

#include <atomic>
#include <thread>

#include "devices/audio/audio_mixer.h"

namespace platform {

class NowherePlayback {
  public:
    /// Samples pulled at a time.
    static constexpr std::size_t BLOCK_SAMPLES = 256;

    NowherePlayback() = default;
    ~NowherePlayback() { stop(); }
    NowherePlayback(const NowherePlayback&) = delete;
    NowherePlayback& operator=(const NowherePlayback&) = delete;

    /// Starts pulling the mixer on a thread of its own; once only, later calls do nothing.
    void start(AudioMixer& mixer);
    /// Stops pulling and waits until the thread has let go of the mixer.
    void stop();
    bool started() const { return thread_.joinable(); }

  private:
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace platform
