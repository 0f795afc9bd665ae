#pragma once
// How an utterance of the embedded voice ends, against espeak-ng's own output for the same
// input: the test of endings and the speech-ending benchmark measure it alike.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "devices/voice/espeak_kana_voice.h"
#include "devices/voice/utterance_renderer.h"
#include "platform/audio_output.h"

namespace speech_ending {

/// A fixed set of texts the program says: key names of every ending sound, short words and the
/// fixed texts.
inline constexpr std::array<std::string_view, 40> TEXTS = {
    "ｲﾁ",
    "ｼﾌﾄ",
    "ｾﾞﾛ",
    "a",
    "q",
    "w",
    "z",
    "1",
    "9",
    ";",
    "^",
    "@",
    "ﾝ",
    "ｱ",
    "ﾂ",
    "ｴｽｹｰﾌﾟ",
    "ﾊﾞｯｸｽﾍﾟｰｽ",
    "ﾀﾌﾞ",
    "ﾘﾀｰﾝ",
    "ｽﾍﾟｰｽ",
    "ﾍﾝｶﾝ",
    "ﾑﾍﾝｶﾝ",
    "ﾛｰﾙｱｯﾌﾟ",
    "ｲﾝｻｰﾄ",
    "ﾃﾞﾘｰﾄ",
    "ｳｴﾔｼﾞﾙｼ",
    "ﾎｰﾑ",
    "ﾍﾙﾌﾟ",
    "ﾌﾞｲｴﾌ1",
    "ｴﾌ10",
    "ｺﾝﾄﾛｰﾙ",
    "ｸﾞﾗﾌ",
    "ｺﾞｳｶｸ",
    "ｻﾞﾝﾈﾝﾃﾞｼﾀ",
    "ﾗﾋﾞｯｸ 1.11 ｻﾞﾇﾋﾟ",
    "さあ、挑戦するよ",
    "あなたのレベルは12だよ",
    "記録はどうかな",
    "自由にキーボードを押してみてね。",
    "楽しかったね!  　また遊ぼうね。　 バイバイ!",
};

struct Ending {
    /// How much of espeak-ng's sound (from its first to its last audible sample) is missing at
    /// the end of the rendered utterance; 0 when nothing is.
    double lossMs = 0;
    /// The rendered utterance's last sample, as a fraction of full scale.
    double lastSample = 0;
    bool rendered = false;
};

inline bool audible(double fullScaleFraction) {
    return std::abs(fullScaleFraction) * 32768.0 >= platform::AUDIBLE_THRESHOLD;
}

/// The voice, keeping a copy of what it hands out: espeak-ng varies its output slightly from one
/// synthesis to the next, so the rendered utterance is compared with its very own synthesis.
class RecordingVoice final : public platform::SampleVoice {
  public:
    explicit RecordingVoice(platform::SampleVoice& voice) : voice_(voice) {}
    int sampleRateHz() const override { return voice_.sampleRateHz(); }
    void render(std::string_view utf8Text, const SampleSink& sink) override {
        samples.clear();
        voice_.render(utf8Text, [&](std::span<const std::int16_t> block) {
            samples.insert(samples.end(), block.begin(), block.end());
            return sink(block);
        });
    }
    std::vector<std::int16_t> samples;

  private:
    platform::SampleVoice& voice_;
};

/// Renders the text through a renderer made for the recording voice.
inline Ending measure(RecordingVoice& voice, platform::UtteranceRenderer& renderer, std::string_view text) {
    Ending ending;
    const std::vector<float> out = renderer.renderToMemory(text);
    const std::vector<std::int16_t>& own = voice.samples;
    const auto ownFirst =
        std::find_if(own.begin(), own.end(), [](std::int16_t s) { return audible(s / 32768.0); });
    const auto ownLast =
        std::find_if(own.rbegin(), own.rend(), [](std::int16_t s) { return audible(s / 32768.0); });
    if (ownFirst == own.end() || out.empty()) {
        return ending;
    }
    ending.rendered = true;
    const auto ownSamples = static_cast<double>((own.rend() - ownLast) - (ownFirst - own.begin()));
    const double ownMs = ownSamples * 1000.0 / voice.sampleRateHz();
    const auto outLast = std::find_if(out.rbegin(), out.rend(), [](float s) { return audible(s); });
    const double outMs = static_cast<double>(out.rend() - outLast) * 1000.0 / platform::AUDIO_SAMPLE_RATE;
    ending.lossMs = std::max(0.0, ownMs - outMs);
    ending.lastSample = out.back();
    return ending;
}

}  // namespace speech_ending
