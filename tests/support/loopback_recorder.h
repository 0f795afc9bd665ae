#pragma once
// Records what a loopback sound card (the kernel's snd-aloop) played: its capture side gives
// back, sample for sample, what was written to its playback side. Mono float at 48 kHz, as the
// program's sources deliver; ALSA converts from whatever the playback side was opened with.

#include <alsa/asoundlib.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class LoopbackRecorder {
  public:
    /// Starts recording the named capture device; failure() says why not.
    explicit LoopbackRecorder(const std::string& device = "plughw:Loopback,1,0") {
        int error = snd_pcm_open(&pcm_, device.c_str(), SND_PCM_STREAM_CAPTURE, 0);
        if (error >= 0) {
            error = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_FLOAT, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 48000, 1,
                                       100'000);
        }
        if (error < 0) {
            failure_ = device + ": " + snd_strerror(error);
            return;
        }
        thread_ = std::thread([this] {
            std::vector<float> block(480);
            while (!stopping_.load()) {
                const snd_pcm_sframes_t got = snd_pcm_readi(pcm_, block.data(), block.size());
                if (got < 0) {
                    if (snd_pcm_recover(pcm_, static_cast<int>(got), 1) < 0) {
                        return;
                    }
                    continue;
                }
                const std::lock_guard lock(mutex_);
                samples_.insert(samples_.end(), block.begin(), block.begin() + got);
            }
        });
    }
    ~LoopbackRecorder() {
        stop();
        if (pcm_ != nullptr) {
            snd_pcm_close(pcm_);
        }
    }
    LoopbackRecorder(const LoopbackRecorder&) = delete;
    LoopbackRecorder& operator=(const LoopbackRecorder&) = delete;

    const std::string& failure() const { return failure_; }

    /// Stops recording; what was recorded stays.
    void stop() {
        stopping_.store(true);
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    std::vector<float> samples() const {
        const std::lock_guard lock(mutex_);
        return samples_;
    }

  private:
    snd_pcm_t* pcm_ = nullptr;
    std::string failure_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<float> samples_;
};

}  // namespace test_support
