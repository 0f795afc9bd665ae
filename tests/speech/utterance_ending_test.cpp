// Every utterance of the embedded voice ends with all its sound and on silence: the rate
// converter's held-back end is handed out, and the very end is faded, so no word is clipped and
// no utterance ends with a click.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "devices/voice/resampler.h"

#include "tests/speech/utterance_ending.h"

namespace {

/// The index of the last sample at or above the audible level; -1 when there is none.
long lastAudible(const std::vector<float>& samples) {
    for (std::size_t i = samples.size(); i > 0; --i) {
        if (speech_ending::audible(samples[i - 1])) {
            return static_cast<long>(i - 1);
        }
    }
    return -1;
}

// The conversion keeps exact time however the input is split into blocks (the converter it
// replaced lost a fraction of a sample at every block and held back the last 23 ms).
TEST(Resampler, KeepsTheWholeUtteranceInTimeWhateverTheBlocks) {
    constexpr int FROM = 22050;
    std::vector<std::int16_t> input(40000, 0);
    // A burst near the end, stopping on a non-zero sample.
    for (std::size_t i = 0; i < 3000; ++i) {
        input[37000 + i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.2) + 4000);
    }
    std::vector<float> first;
    for (const std::size_t block : {std::size_t{1}, std::size_t{220}, std::size_t{4096}, input.size()}) {
        auto resampler = platform::Resampler::create(FROM, platform::AUDIO_SAMPLE_RATE);
        ASSERT_NE(resampler, nullptr);
        std::vector<float> out;
        for (std::size_t at = 0; at < input.size(); at += block) {
            resampler->put(
                std::span<const std::int16_t>(input).subspan(at, std::min(block, input.size() - at)), out);
        }
        resampler->finish(out);
        const double inputEndMs = 40000.0 * 1000 / FROM;
        const double lastMs = static_cast<double>(lastAudible(out)) * 1000 / platform::AUDIO_SAMPLE_RATE;
        EXPECT_GE(lastMs, inputEndMs - 0.1) << "blocks of " << block << ": the end of the sound is lost";
        EXPECT_LE(lastMs, inputEndMs + 2.1) << "blocks of " << block << ": more than the decay after it";
        // The whole input's length, then a short decay to silence.
        EXPECT_GE(out.size(), 87075u) << "blocks of " << block;
        EXPECT_LE(out.size(), 87075u + platform::AUDIO_SAMPLE_RATE / 200) << "blocks of " << block;
        EXPECT_LT(std::abs(out.back()), 1.0f / 32768) << "blocks of " << block;
        if (first.empty()) {
            first = out;
        }
        EXPECT_EQ(out, first) << "blocks of " << block << " give other samples than single samples";
    }
}

TEST(UtteranceEnding, EveryUtteranceEndsWithAllItsSoundAndOnSilence) {
    auto voice = platform::EspeakKanaVoice::create();
    if (voice == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    speech_ending::RecordingVoice recording(*voice);
    auto renderer = platform::UtteranceRenderer::create(recording);
    ASSERT_NE(renderer, nullptr);
    for (const std::string_view text : speech_ending::TEXTS) {
        const speech_ending::Ending ending = speech_ending::measure(recording, *renderer, text);
        ASSERT_TRUE(ending.rendered) << text;
        // Less than a sample of the synthesiser's rate, which conversion may shift.
        EXPECT_LT(ending.lossMs, 0.1) << text;
        EXPECT_LT(std::abs(ending.lastSample), 1.0 / 32768) << text << ": ends on a non-zero sample";
    }
}

/// The silences of at least minimum within the samples, leading and trailing ones left out.
std::size_t silences(const std::vector<float>& samples, double minimumMs) {
    const auto minimum = static_cast<std::size_t>(minimumMs * platform::AUDIO_SAMPLE_RATE / 1000);
    std::size_t count = 0;
    std::size_t quiet = 0;
    bool heard = false;
    for (const float s : samples) {
        if (speech_ending::audible(s)) {
            count += heard && quiet >= minimum ? 1 : 0;
            heard = true;
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return count;
}

// The items of the menu and of the statistics are heard apart: a pause of 100 ms or more between
// every two (they once ran together with no gap over 45 ms).
TEST(ItemPauses, TheMenuAndTheStatisticsAreHeardItemByItem) {
    auto voice = platform::EspeakKanaVoice::create();
    if (voice == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    auto renderer = platform::UtteranceRenderer::create(*voice);
    ASSERT_NE(renderer, nullptr);
    const struct {
        const char* text;
        std::size_t items;
    } texts[] = {
        {"   数字で選んでね      １　練習　              ２　ｱﾙﾌｧﾍﾞｯﾄ挑戦        ３　ｶﾅ挑戦　            "
         "４　その他挑戦　        ５ やめる  ？ ﾚﾍﾞﾙ ｸﾘｱ",
         14},
        {"出題数      5 誤答数      2 正解率     60 経過時間  12秒誤答制限    3 制限時間  60秒", 12},
        {"中段 ﾁﾄｼﾊ ﾏﾉﾘﾚ", 9},
    };
    for (const auto& text : texts) {
        EXPECT_GE(silences(renderer->renderToMemory(text.text), 100), text.items - 1) << text.text;
    }
}

}  // namespace
