/*
 * Grows the recording by one zeroed block and hands the mixer only that tail.
 */
#include "devices/audio/offline_audio_output.h"

namespace platform {

void OfflineAudioOutput::renderBlock() {
    const std::size_t start = samples_.size();
    samples_.resize(start + blockSamples_);
    mixer_.mix(std::span<float>(samples_).subspan(start));
}

}  // namespace platform
