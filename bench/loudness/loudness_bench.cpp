// How loud the tunes stand against the voice, at the default volumes, as a listener hears it:
// the A-weighted level of each tune rendered through the real beeper device and its sample
// generator, against that of the built-in voice speaking a lesson's texts, both measured over the
// stretches where they sound (see tests/support/a_weighting.h).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "devices/audio/offline_audio_output.h"
#include "devices/audio/timeline_beeper.h"
#include "devices/voice/espeak_kana_voice.h"
#include "devices/voice/utterance_renderer.h"
#include "platform/audio_output.h"
#include "sound/beep_base.h"
#include "sound/effects.h"
#include "sound/tune.h"
#include "tests/support/a_weighting.h"
#include "tests/support/rendered_tune.h"

namespace {

struct Tune {
    const char* name;
    std::function<void()> play;
};

// The tunes a lesson plays, as the program plays them: the verdicts, the farewell, a wrong key.
const std::vector<Tune> TUNES = {
    {"pass", [] { playTune("T(100)C2(1)E2(1)G2(1)E2(1)C2(1)E2(1)G2(1)E2(1)"); }},
    {"fail", [] { playTune("T(200)C1(2)B0(2)A0(2)G0(2)F0(4)"); }},
    {"farewell", [] { playTune("T(200)E0(2)F0(1)G0(1)A0(1)B0(1)C1(4)"); }},
    {"wrong-key", [] { playEffect(8); }},
};

// What the voice says in a lesson: key names, a question, the statistics, the verdicts.
const std::vector<std::string> LESSON_TEXTS = {
    "さあ、挑戦するよ",
    "あなたのレベルは1だよ",
    "ホームポジション",
    "さあ頑張ろう",
    "ｴｽ",
    "ｴｰ",
    "ｽﾍﾟｰｽ",
    "ﾘﾀｰﾝ",
    "記録はどうかな",
    "出題数      2 誤答数      0 正解率    100 経過時間   5秒誤答制限    2 制限時間  30秒",
    "ｺﾞｳｶｸ",
    "ｻﾞﾝﾈﾝﾃﾞｼﾀ",
    "ｴｽｹｰﾌﾟｷｰﾃﾞ ﾒﾆｭｰﾆ ﾓﾄﾞﾙﾖ"};

std::vector<float> renderTune(const std::function<void()>& play) {
    return test_support::renderGlobalTune(play).samples;
}

}  // namespace

int main() {
    auto voice = platform::EspeakKanaVoice::create();
    auto renderer = voice != nullptr ? platform::UtteranceRenderer::create(*voice) : nullptr;
    if (renderer == nullptr) {
        std::printf(
            "tune-to-voice-loudness-max-db: n/a (espeak-ng's Japanese voice or the MeCab "
            "dictionary is missing)\n");
        return 0;
    }
    std::vector<float> speech;
    for (const std::string& text : LESSON_TEXTS) {
        const std::vector<float> said = renderer->renderToMemory(text);
        speech.insert(speech.end(), said.begin(), said.end());
    }
    const double voiceDb = test_support::aWeightedLevelDb(speech, platform::AUDIO_SAMPLE_RATE);
    std::printf("voice-loudness-dba: %.1f\n", voiceDb);
    double largest = 0.0;
    for (const Tune& tune : TUNES) {
        const double tuneDb =
            test_support::aWeightedLevelDb(renderTune(tune.play), platform::AUDIO_SAMPLE_RATE);
        const double difference = tuneDb - voiceDb;
        std::printf("%s-tune-to-voice-loudness-db: %+.1f\n", tune.name, difference);
        largest = std::max(largest, std::fabs(difference));
    }
    std::printf("tune-to-voice-loudness-max-db: %.1f\n", largest);
    return 0;
}
