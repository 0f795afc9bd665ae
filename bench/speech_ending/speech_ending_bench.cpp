// How much of an utterance's final sound the embedded voice loses: for each of a fixed set of 40
// texts, espeak-ng's own output for the same input (from its first to its last audible sample)
// against the rendered utterance as the audio device gets it; the largest loss, and how many
// utterances end on a sample that is not silence.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/speech/utterance_ending.h"

int main() {
    auto voice = platform::EspeakKanaVoice::create();
    if (voice == nullptr) {
        std::fputs("ravik-bench-speech-ending: espeak-ng's Japanese voice or the dictionary is missing\n",
                   stderr);
        return 1;
    }
    speech_ending::RecordingVoice recording(*voice);
    auto renderer = platform::UtteranceRenderer::create(recording);
    if (renderer == nullptr) {
        return 1;
    }
    double largestLoss = 0;
    int clicks = 0;
    for (const std::string_view text : speech_ending::TEXTS) {
        const speech_ending::Ending ending = speech_ending::measure(recording, *renderer, text);
        largestLoss = std::max(largestLoss, ending.lossMs);
        if (std::abs(ending.lastSample) >= 1.0 / 32768) {
            ++clicks;
        }
    }
    std::printf("speech-end-loss-max-ms: %.1f\n", largestLoss);
    std::printf("speech-end-nonsilent-of-40: %d\n", clicks);
    return 0;
}
