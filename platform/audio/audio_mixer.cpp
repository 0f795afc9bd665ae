#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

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
    const std::lock_guard lock(mutex_);
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
    }
}

void AudioMixer::removeSource(AudioSource& source) {
    const std::lock_guard lock(mutex_);
    std::erase(sources_, &source);
}

void AudioMixer::mix(std::span<float> out) noexcept {
    std::fill(out.begin(), out.end(), 0.0f);
    {
        const std::lock_guard lock(mutex_);
        for (AudioSource* source : sources_) {
            source->mixInto(out);
        }
    }
    for (float& sample : out) {
        sample = softLimit(sample);
    }
}

}  // namespace platform
