/*
 * A thread mixes into a scratch block that is never played, paced by the steady clock, until
 * stopping_ is seen between blocks.
 */
#include "devices/audio/nowhere_playback.h"

#include <chrono>
#include <vector>

namespace platform {

void NowherePlayback::start(AudioMixer& mixer) {
    if (thread_.joinable()) {
        return;
    }
    thread_ = std::thread([this, &mixer] {
        std::vector<float> block(BLOCK_SAMPLES);
        auto next = std::chrono::steady_clock::now();
        while (!stopping_.load()) {
            mixer.mix(block);
            // Stepping from the previous deadline, 5333 µs per block at 48 kHz, keeps mixing time
            // from adding up.
            next += std::chrono::microseconds(BLOCK_SAMPLES * 1'000'000 / AUDIO_SAMPLE_RATE);
            std::this_thread::sleep_until(next);
        }
    });
}

void NowherePlayback::stop() {
    stopping_.store(true);
    if (thread_.joinable()) {
        thread_.join();
    }
}

}  // namespace platform
