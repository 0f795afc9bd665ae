/*
 * Registers the engine's audio with the shared output and withdraws it on destruction.
 */
#include "devices/voice/embedded_speech_driver.h"

namespace platform {

EmbeddedSpeechDriver::EmbeddedSpeechDriver(AudioOutput& output, std::unique_ptr<EmbeddedSpeechEngine> engine)
    : output_(output), engine_(std::move(engine)) {
    output_.addSource(engine_->audio());
}

EmbeddedSpeechDriver::~EmbeddedSpeechDriver() {
    engine_->cancel();
    // Must happen here, since engine_ is destroyed once this body ends.
    output_.removeSource(engine_->audio());
}

}  // namespace platform
