#include "devices/audio/audio_mixer.h"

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
            source.setListener(this);
            slot.store(&source);
            // A source may come with sound already in it.
            wake();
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
    source.setListener(nullptr);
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
    bool silent = true;
    for (float& sample : out) {
        sample = softLimit(sample);
        silent = silent && sample == 0.0f;
    }
    silentSamples_ = silent ? std::min(silentSamples_ + out.size(), IDLE_AFTER_SAMPLES) : 0;
}

bool AudioMixer::anySourceHoldsSound() noexcept {
    // Bracketed like a mix, so that a source being removed is not asked after its removal.
    mixCount_.fetch_add(1);
    bool holds = false;
    for (const auto& slot : slots_) {
        if (const AudioSource* source = slot.load()) {
            holds = holds || source->holdsSound();
        }
    }
    mixCount_.fetch_add(1);
    return holds;
}

bool AudioMixer::idle() noexcept {
    if (wakeRequested_.exchange(false)) {
        silentSamples_ = 0;
        return false;
    }
    return silentSamples_ >= IDLE_AFTER_SAMPLES && !anySourceHoldsSound();
}

void AudioMixer::wake() noexcept {
    wakeRequested_.store(true);
    if (wakeListener_ != nullptr) {
        wakeListener_->soundGiven();
    }
}

}  // namespace platform
