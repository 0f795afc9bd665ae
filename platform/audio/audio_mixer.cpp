#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

namespace platform {

namespace {
constexpr float LIMITER_KNEE = 0.5f;
constexpr float LIMITER_RANGE = 1.0f - LIMITER_KNEE;
}  // namespace

float softLimit(float sample) {
    const float magnitude = std::fabs(sample);
    if (magnitude <= LIMITER_KNEE) {
        return sample;
    }
    // tanh has slope 1 at the knee, so the curve bends without a corner.
    const float limited =
        LIMITER_KNEE + LIMITER_RANGE * std::tanh((magnitude - LIMITER_KNEE) / LIMITER_RANGE);
    return std::copysign(limited, sample);
}

void AudioMixer::addSource(AudioSource& source) {
    const std::lock_guard lock(changeMutex_);
    for (const auto& slot : slots_) {
        if (slot.load() == &source) {
            return;
        }
    }
    for (auto& slot : slots_) {
        if (slot.load() == nullptr) {
            slot.store(&source);
            return;
        }
    }
    throw std::length_error("the audio mixer has no room for another source");
}

void AudioMixer::removeSource(AudioSource& source) {
    const std::lock_guard lock(changeMutex_);
    bool found = false;
    for (auto& slot : slots_) {
        if (slot.load() == &source) {
            slot.store(nullptr);
            found = true;
        }
    }
    if (!found) {
        return;
    }
    // A mix that began before the slot was emptied may still hold the source; every mix that
    // begins after it sees the empty slot. Waiting for the count to move past an odd value
    // waits for exactly that one mix, which lasts at most one device block.
    const std::uint64_t during = mixCount_.load();
    if (during % 2 == 1) {
        while (mixCount_.load() == during) {
            std::this_thread::yield();
        }
    }
}

void AudioMixer::mix(std::span<float> out) noexcept {
    mixCount_.fetch_add(1);
    std::fill(out.begin(), out.end(), 0.0f);
    for (const auto& slot : slots_) {
        if (AudioSource* source = slot.load()) {
            source->mixInto(out);
        }
    }
    mixCount_.fetch_add(1);
    for (float& sample : out) {
        sample = softLimit(sample);
    }
}

}  // namespace platform
