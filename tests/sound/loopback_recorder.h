#pragma once
// Records the capture side of the loopback card (what a player sent to its playback side) on a
// thread of its own, 16-bit interleaved at 48 kHz, from start() until stop(). Started before the
// player, it fixes the format the cable carries: the player must then match it (dmix does, since
// the channel count here is its own).

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sound_test {

class LoopbackRecorder {
  public:
    LoopbackRecorder(std::string device, unsigned channels)
        : device_(std::move(device)), channels_(channels) {}
    ~LoopbackRecorder() { stop(); }
    LoopbackRecorder(const LoopbackRecorder&) = delete;
    LoopbackRecorder& operator=(const LoopbackRecorder&) = delete;

    /// Empty when capture runs; otherwise what alsa-lib said.
    std::string start() {
        int error = snd_pcm_open(&pcm_, device_.c_str(), SND_PCM_STREAM_CAPTURE, 0);
        if (error < 0) {
            pcm_ = nullptr;
            return "cannot open " + device_ + ": " + snd_strerror(error);
        }
        // Half a second of buffer: an emulated machine may leave the thread unscheduled a while.
        error = snd_pcm_set_params(pcm_, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, channels_,
                                   48000, 0, 500000);
        if (error < 0) {
            return std::string("cannot set the capture format: ") + snd_strerror(error);
        }
        error = snd_pcm_start(pcm_);
        if (error < 0) {
            return std::string("cannot start capture: ") + snd_strerror(error);
        }
        running_ = true;
        thread_ = std::thread([this] { record(); });
        return "";
    }

    /// Ends the recording; what it holds stays.
    void stop() {
        running_ = false;
        if (thread_.joinable()) {
            thread_.join();
        }
        if (pcm_ != nullptr) {
            snd_pcm_close(pcm_);
            pcm_ = nullptr;
        }
    }

    /// The samples of one channel, as recorded so far.
    std::vector<std::int16_t> channel(unsigned index) const {
        const std::lock_guard lock(mutex_);
        std::vector<std::int16_t> samples;
        for (std::size_t i = index; i < interleaved_.size(); i += channels_) {
            samples.push_back(interleaved_[i]);
        }
        return samples;
    }

    /// Each error alsa-lib gave while recording (an overrun, say); empty when there was none.
    std::string errors() const {
        const std::lock_guard lock(mutex_);
        return errors_;
    }

  private:
    void record() {
        std::vector<std::int16_t> block(480 * channels_);
        while (running_) {
            const snd_pcm_sframes_t got = snd_pcm_readi(pcm_, block.data(), 480);
            const std::lock_guard lock(mutex_);
            if (got < 0) {
                errors_ += std::string(snd_strerror(static_cast<int>(got))) + "\n";
                if (snd_pcm_recover(pcm_, static_cast<int>(got), 1) < 0) {
                    return;
                }
                continue;
            }
            interleaved_.insert(
                interleaved_.end(), block.begin(),
                block.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(got) * channels_));
        }
    }

    std::string device_;
    unsigned channels_;
    snd_pcm_t* pcm_ = nullptr;
    std::atomic<bool> running_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::int16_t> interleaved_;
    std::string errors_;
};

}  // namespace sound_test
