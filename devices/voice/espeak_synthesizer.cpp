#include "devices/voice/espeak_synthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

// Milliseconds of audio per callback: small blocks let the first samples out early.
constexpr int BLOCK_MS = 10;

std::atomic<bool> engineInUse{false};

struct SynthesisCall {
    const EspeakSynthesizer::SampleSink* sink;
    bool stopped = false;
};

// Synchronous synthesis calls back on the thread that asked for it.
thread_local SynthesisCall* currentCall = nullptr;

int receiveSamples(short* samples, int count, espeak_EVENT*) {
    SynthesisCall* call = currentCall;
    if (call == nullptr) {
        return 0;
    }
    if (samples == nullptr || count <= 0 || call->stopped) {
        return call->stopped ? 1 : 0;
    }
    if (!(*call->sink)(std::span<const std::int16_t>(samples, static_cast<std::size_t>(count)))) {
        call->stopped = true;
        return 1;
    }
    return 0;
}

// espeak-ng is initialised once per process and never terminated: a second initialisation
// after espeak_Terminate hangs in espeak-ng's own thread shutdown. The operating system takes
// its memory back at exit.
int initialisedRateHz() {
    static const int rate = [] {
        const int result =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, BLOCK_MS, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (result > 0) {
            espeak_SetSynthCallback(receiveSamples);
        }
        return result;
    }();
    return rate;
}

}  // namespace

std::unique_ptr<EspeakSynthesizer> EspeakSynthesizer::create(std::string_view voiceName) {
    if (engineInUse.exchange(true)) {
        return nullptr;
    }
    const int rate = initialisedRateHz();
    const std::string voice(voiceName);
    if (rate <= 0 || espeak_SetVoiceByName(voice.c_str()) != EE_OK) {
        engineInUse = false;
        return nullptr;
    }
    // The engine's settings outlive a synthesiser: each starts from the normal ones.
    auto synthesizer = std::unique_ptr<EspeakSynthesizer>(new EspeakSynthesizer(rate));
    synthesizer->setRate(0);
    espeak_SetParameter(espeakVOLUME, 100, 0);
    return synthesizer;
}

int EspeakSynthesizer::wordsPerMinute(int rate) {
    // How much espeak-ng's duration falls for a doubling of its words a minute, as measured on
    // Japanese sentences: 2^1.165 faster above the normal rate, 2^1.12 below it.
    constexpr double FASTER_EXPONENT = 1.165;
    constexpr double SLOWER_EXPONENT = 1.12;
    const double octaves = std::clamp(rate, -100, 100) / 100.0;
    const double scale = std::exp2(octaves / (octaves >= 0 ? FASTER_EXPONENT : SLOWER_EXPONENT));
    const long wpm = std::lround(espeakRATE_NORMAL * scale);
    return static_cast<int>(std::clamp<long>(wpm, espeakRATE_MINIMUM, espeakRATE_MAXIMUM));
}

void EspeakSynthesizer::setRate(int rate) {
    espeak_SetParameter(espeakRATE, wordsPerMinute(rate), 0);
}

EspeakSynthesizer::~EspeakSynthesizer() {
    engineInUse = false;
}

bool EspeakSynthesizer::synthesize(std::string_view utf8Text, const SampleSink& sink) {
    return synthesizeWith(utf8Text, espeakCHARS_UTF8 | espeakPHONEMES, sink);
}

bool EspeakSynthesizer::synthesizeWith(std::string_view utf8Text, unsigned flags, const SampleSink& sink) {
    const std::string text(utf8Text);
    SynthesisCall call{&sink};
    currentCall = &call;
    const espeak_ERROR result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
    currentCall = nullptr;
    return result == EE_OK;
}

std::string EspeakSynthesizer::phonemes(std::string_view utf8Text) {
    return tracedPhonemes(utf8Text, espeakCHARS_UTF8 | espeakPHONEMES);
}

std::string EspeakSynthesizer::ssmlPhonemes(std::string_view ssml) {
    return tracedPhonemes(ssml, espeakCHARS_UTF8 | espeakSSML);
}

std::string EspeakSynthesizer::tracedPhonemes(std::string_view utf8Text, unsigned flags) {
    // espeak-ng's text-to-phonemes call does not read phoneme brackets: the phonemes come from
    // its trace of a real synthesis of the text, whose samples go nowhere.
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* trace = open_memstream(&buffer, &size);
    if (trace == nullptr) {
        return {};
    }
    espeak_SetPhonemeTrace(espeakPHONEMES_SHOW, trace);
    synthesizeWith(utf8Text, flags, [](std::span<const std::int16_t>) { return true; });
    espeak_SetPhonemeTrace(0, nullptr);
    std::fclose(trace);
    std::string out;
    // One line a clause; the lines joined by spaces.
    for (std::string_view text(buffer, size); !text.empty();) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        while (!line.empty() && (line.front() == ' ' || line.back() == ' ')) {
            line = line.front() == ' ' ? line.substr(1) : line.substr(0, line.size() - 1);
        }
        if (!line.empty()) {
            out += out.empty() ? "" : " ";
            out += line;
        }
    }
    std::free(buffer);
    return out;
}

}  // namespace platform
