#include "devices/voice/speech_audio_source.h"

#include <algorithm>

namespace platform {

SpeechAudioSource::SpeechAudioSource() : ring_(CAPACITY_SECONDS * AUDIO_SAMPLE_RATE) {}

std::size_t SpeechAudioSource::write(std::span<const float> samples, std::uint64_t generation) {
    const std::lock_guard lock(writerMutex_);
    if (generation != generation_.load()) {
        return 0;
    }
    const std::uint64_t write = writePosition_.load();
    // Room is counted from where the audio thread really is, or from the last cut when the
    // audio thread is not reading: samples it is reading at this moment must not be overwritten,
    // and an output that is not pulling must not keep a cut from freeing the ring.
    const std::uint64_t read = mixCount_.load() % 2 == 0
                                   ? std::max(readPosition_.load(), discardBefore_.load())
                                   : readPosition_.load();
    const std::size_t room = ring_.size() - static_cast<std::size_t>(write - read);
    const std::size_t count = std::min(room, samples.size());
    for (std::size_t i = 0; i < count; ++i) {
        ring_[static_cast<std::size_t>((write + i) % ring_.size())] = samples[i];
    }
    writePosition_.store(write + count);
    if (count > 0) {
        announceSound();
    }
    return count;
}

void SpeechAudioSource::cut() {
    const std::lock_guard lock(writerMutex_);
    generation_.fetch_add(1);
    discardBefore_.store(writePosition_.load());
    silence_.store(NO_SPEECH_BEFORE);
}

std::uint64_t SpeechAudioSource::silenceSinceSpeech() const noexcept {
    return pendingSamples() > 0 ? 0 : silence_.load();
}

std::size_t SpeechAudioSource::pendingSamples() const noexcept {
    const std::uint64_t read = std::max(readPosition_.load(), discardBefore_.load());
    const std::uint64_t write = writePosition_.load();
    return write > read ? static_cast<std::size_t>(write - read) : 0;
}

void SpeechAudioSource::mixInto(std::span<float> out) noexcept {
    mixCount_.fetch_add(1);
    std::uint64_t read = std::max(readPosition_.load(), discardBefore_.load());
    const std::uint64_t write = writePosition_.load();
    const std::size_t count =
        write > read ? std::min<std::size_t>(out.size(), static_cast<std::size_t>(write - read)) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] += ring_[static_cast<std::size_t>((read + i) % ring_.size())];
    }
    read += count;
    readPosition_.store(read);
    // Only the audio thread adds to the silence; a cut meanwhile sets it to NO_SPEECH_BEFORE,
    // which a compare-exchange keeps.
    std::uint64_t silence = silence_.load();
    std::uint64_t next = silence;
    if (count > 0) {
        next = out.size() - count;
    } else if (silence != NO_SPEECH_BEFORE) {
        next = silence + out.size();
    }
    if (next != silence) {
        silence_.compare_exchange_strong(silence, next);
    }
    mixCount_.fetch_add(1);
}

}  // namespace platform
