/*
 * Turns 16-bit mono samples into float samples at another rate through an SDL audio stream. put()
 * feeds a block and finish() ends the input; both append to the caller's vector whatever drain()
 * finds ready.
 */
#include "platform/speech/resampler.h"

#include <SDL.h>

namespace platform {

struct Resampler::Stream {
    SDL_AudioStream* stream = nullptr;
    ~Stream() {
        if (stream != nullptr) {
            SDL_FreeAudioStream(stream);
        }
    }
};

std::unique_ptr<Resampler> Resampler::create(int fromRateHz, int toRateHz) {
    auto stream = std::make_unique<Stream>();
    stream->stream = SDL_NewAudioStream(AUDIO_S16SYS, 1, fromRateHz, AUDIO_F32SYS, 1, toRateHz);
    if (stream->stream == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<Resampler>(new Resampler(std::move(stream)));
}

Resampler::Resampler(std::unique_ptr<Stream> stream) : stream_(std::move(stream)) {}
// Defined here because destroying the unique_ptr needs the complete Stream type.
Resampler::~Resampler() = default;

void Resampler::reset() {
    SDL_AudioStreamClear(stream_->stream);
}

void Resampler::put(std::span<const std::int16_t> samples, std::vector<float>& out) {
    if (!samples.empty()) {
        SDL_AudioStreamPut(stream_->stream, samples.data(), static_cast<int>(samples.size_bytes()));
    }
    // The output may lag behind the input, since the stream can hold samples back until more
    // arrive.
    drain(out);
}

void Resampler::finish(std::vector<float>& out) {
    // Flushing pushes out the held-back tail, which would otherwise be missing from the end of the
    // sound.
    SDL_AudioStreamFlush(stream_->stream);
    drain(out);
}

void Resampler::drain(std::vector<float>& out) {
    const int available = SDL_AudioStreamAvailable(stream_->stream);
    if (available <= 0) {
        return;
    }
    const std::size_t count = static_cast<std::size_t>(available) / sizeof(float);
    const std::size_t start = out.size();
    out.resize(start + count);
    const int got =
        SDL_AudioStreamGet(stream_->stream, out.data() + start, static_cast<int>(count * sizeof(float)));
    // Trims the vector to what really came: with 4096 bytes available it grew by 1024 floats, 2048
    // bytes received keep 512 of them, and an error keeps none.
    out.resize(start + (got > 0 ? static_cast<std::size_t>(got) / sizeof(float) : 0));
}

}  // namespace platform
