#include "devices/voice/embedded_speech_engine.h"

#include <thread>

namespace platform {

namespace {
// How long the worker waits for room when the output has not yet taken enough.
constexpr std::chrono::milliseconds ROOM_WAIT{2};
}  // namespace

std::unique_ptr<EmbeddedSpeechEngine> EmbeddedSpeechEngine::create(Diagnostics& diagnostics,
                                                                   std::unique_ptr<SampleVoice> voice,
                                                                   int volumePercent) {
    auto renderer = UtteranceRenderer::create(*voice);
    if (renderer == nullptr) {
        return nullptr;
    }
    renderer->setVolume(volumePercent);
    return std::unique_ptr<EmbeddedSpeechEngine>(
        new EmbeddedSpeechEngine(diagnostics, std::move(voice), std::move(renderer)));
}

EmbeddedSpeechEngine::EmbeddedSpeechEngine(Diagnostics& diagnostics, std::unique_ptr<SampleVoice> voice,
                                           std::unique_ptr<UtteranceRenderer> renderer)
    : voice_(std::move(voice)), renderer_(std::move(renderer)), queue_(*this, diagnostics) {}

EmbeddedSpeechEngine::~EmbeddedSpeechEngine() {
    queue_.cancel();
}

void EmbeddedSpeechEngine::waitUntilHeard() {
    queue_.waitUntilIdle();
    while (source_.pendingSamples() > 0) {
        std::this_thread::sleep_for(ROOM_WAIT);
    }
}

void EmbeddedSpeechEngine::setFirstSampleObserver(std::function<void()> observer) {
    auto shared = observer ? std::make_shared<const std::function<void()>>(std::move(observer)) : nullptr;
    const std::lock_guard lock(observerMutex_);
    firstSampleObserver_ = std::move(shared);
}

void EmbeddedSpeechEngine::utter(const std::string& utf8Text, const std::function<bool()>& stillWanted) {
    // The source's generation is taken before the last check, so a cancel from here on makes
    // every write of this utterance fail.
    const std::uint64_t generation = source_.generation();
    if (!stillWanted()) {
        return;
    }
    // The worker holds its own reference for the utterance, so a new observer set meanwhile
    // never replaces the one being called.
    std::shared_ptr<const std::function<void()>> observer;
    {
        const std::lock_guard lock(observerMutex_);
        observer = firstSampleObserver_;
    }
    bool first = true;
    const auto deliver = [&](std::span<const float> samples) {
        while (!samples.empty()) {
            const std::size_t written = source_.write(samples, generation);
            if (written > 0 && first) {
                first = false;
                if (observer) {
                    (*observer)();
                }
            }
            samples = samples.subspan(written);
            if (source_.generation() != generation || !stillWanted()) {
                return false;
            }
            if (!samples.empty()) {
                std::this_thread::sleep_for(ROOM_WAIT);
            }
        }
        return true;
    };
    // The opening is held back until it fills a device's block: the voice gives 10 ms at a
    // time, and its first audible samples may be only the end of its first 10 ms. A block
    // taken just after those few would hold them and then a gap.
    opening_.clear();
    bool opened = false;
    bool stopped = false;
    renderer_->render(utf8Text, [&](std::span<const float> samples) {
        if (opened) {
            return deliver(samples);
        }
        opening_.insert(opening_.end(), samples.begin(), samples.end());
        if (opening_.size() >= OPENING_SAMPLES) {
            opened = true;
            return keepApart(generation, stillWanted) && deliver(opening_);
        }
        stopped = source_.generation() != generation || !stillWanted();
        return !stopped;
    });
    if (!opened && !stopped && !opening_.empty() && keepApart(generation, stillWanted)) {
        deliver(opening_);  // an utterance shorter than the opening
    }
}

bool EmbeddedSpeechEngine::keepApart(std::uint64_t generation, const std::function<bool()>& stillWanted) {
    // Judged when the utterance is ready to be heard, against what the output has really
    // played: speech still pending gets the whole gap, a silence already heard counts towards it.
    const std::uint64_t silence = source_.silenceSinceSpeech();
    if (silence >= UTTERANCE_GAP_SAMPLES) {
        return true;
    }
    std::vector<float> gap(UTTERANCE_GAP_SAMPLES - static_cast<std::size_t>(silence), 0.0f);
    std::span<const float> rest(gap);
    while (!rest.empty()) {
        rest = rest.subspan(source_.write(rest, generation));
        if (source_.generation() != generation || !stillWanted()) {
            return false;
        }
        if (!rest.empty()) {
            std::this_thread::sleep_for(ROOM_WAIT);
        }
    }
    return true;
}

}  // namespace platform
