// The real embedded voice (MeCab readings and espeak-ng's Japanese voice) rendering into memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "devices/voice/espeak_kana_voice.h"
#include "devices/voice/speech_service.h"
#include "devices/voice/utterance_renderer.h"
#include "platform/audio_output.h"
#include "tests/support/recording_diagnostics.h"

namespace {

// Squares are summed as double to keep precision over long recordings. An empty recording gives 0
// rather than a division by zero; 0.5 and -0.5 give 0.5.
double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (const float s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(EspeakEngine, SpeaksJapaneseTextAsAudibleSpeechOfPlausibleLength) {
    auto voice = platform::EspeakKanaVoice::create();
    // A missing voice or dictionary is a matter of the machine, so the test is skipped rather than
    // failed.
    if (voice == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    auto renderer = platform::UtteranceRenderer::create(*voice);
    ASSERT_NE(renderer, nullptr);

    const std::vector<float> key = renderer->renderToMemory("ｴｽｹｰﾌﾟ");
    // The limits are wide because the exact length belongs to the voice; they catch output that is
    // cut off or runs on.
    const double keySeconds = static_cast<double>(key.size()) / platform::AUDIO_SAMPLE_RATE;
    EXPECT_GT(keySeconds, 0.2);
    EXPECT_LT(keySeconds, 2.0);
    EXPECT_GT(rms(key), 0.02);
    // Fatal, because the iterators taken next need samples to point at.
    ASSERT_FALSE(key.empty());
    // The leading silence is gone: the very first milliseconds already carry sound.
    const std::vector<float> opening(key.begin(), key.begin() + platform::AUDIO_SAMPLE_RATE / 200);
    EXPECT_GT(rms(opening), 0.005);

    // Kanji are read too (through the dictionary), and a longer text lasts longer.
    const std::vector<float> sentence =
        renderer->renderToMemory("私があなたに教えることはもう何もありません。");
    // Kanji that were dropped instead of read would leave the sentence too short for this.
    EXPECT_GT(sentence.size(), 3 * key.size());
    EXPECT_GT(rms(sentence), 0.02);

    EXPECT_TRUE(renderer->renderToMemory("").empty());
}

}  // namespace

namespace {

// Counts attachments less removals, so 0 at the end means every source added was taken off again.
class FixedOutput final : public platform::AudioOutput {
  public:
    explicit FixedOutput(bool open) : open_(open) {}
    bool isOpen() const override { return open_; }
    void addSource(platform::AudioSource&) override { ++attached; }
    void removeSource(platform::AudioSource&) override { --attached; }
    int attached = 0;

  private:
    bool open_;
};

TEST(EmbeddedSpeechDriverChoice, NoAudioDeviceMeansNoDriverAndAWorkingOneIsDetected) {
    test_support::RecordingDiagnostics diagnostics;
    FixedOutput closed(false);
    EXPECT_EQ(platform::makeEmbeddedSpeechDriver(diagnostics, closed), nullptr);

    FixedOutput open(true);
    auto driver = platform::makeEmbeddedSpeechDriver(diagnostics, open);
    if (driver == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    EXPECT_TRUE(driver->detect());
    EXPECT_EQ(open.attached, 1);
    driver.reset();
    EXPECT_EQ(open.attached, 0);
}

}  // namespace

namespace {

TEST(EspeakEngine, RateScalesTheHeardSpeedByPowersOfTwoAndVolumeTheLoudnessOnly) {
    // The words a minute that give espeak-ng's speech twice and half its normal speed.
    const std::vector<std::pair<int, int>> wordsPerMinute{{0, 175},   {100, 317},  {-100, 94}, {50, 236},
                                                          {-50, 128}, {1000, 317}, {-1000, 94}};
    for (const auto& [rate, wpm] : wordsPerMinute) {
        EXPECT_EQ(platform::EspeakSynthesizer::wordsPerMinute(rate), wpm) << "rate " << rate;
    }

    auto voice = platform::EspeakKanaVoice::create();
    if (voice == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    platform::EspeakKanaVoice& kana = *voice;
    auto renderer = platform::UtteranceRenderer::create(kana);
    ASSERT_NE(renderer, nullptr);
    const char* text = "ホームポジションに指を置いてください。記録を保存できなかったよ";
    const std::vector<float> normal = renderer->renderToMemory(text);
    kana.synthesizer().setRate(100);
    const std::vector<float> fast = renderer->renderToMemory(text);
    kana.synthesizer().setRate(-100);
    const std::vector<float> slow = renderer->renderToMemory(text);
    kana.synthesizer().setRate(0);

    const double n = static_cast<double>(normal.size());
    EXPECT_NEAR(static_cast<double>(fast.size()) / n, 0.5, 0.05) << "+100 is twice as fast, as heard";
    EXPECT_NEAR(static_cast<double>(slow.size()) / n, 2.0, 0.2) << "-100 is half as fast, as heard";

    // A low volume is the same speech, quieter: the start of speech is found before the volume
    // applies, so that none of it is lost (the voice varies by a few samples from one
    // utterance to the next; a cut start lost tens of milliseconds).
    const auto milliseconds = [](std::size_t samples) {
        return static_cast<double>(samples) * 1000.0 / platform::AUDIO_SAMPLE_RATE;
    };
    for (const char* softStart : {"ﾊ", "ｴﾌ", "ﾌﾞｲｴﾌ1", "ﾍﾙﾌﾟ", text}) {
        renderer->setVolume(100);
        const std::vector<float> loud = renderer->renderToMemory(softStart);
        for (const int percent : {50, 20, 3}) {
            SCOPED_TRACE(std::string(softStart) + " at " + std::to_string(percent) + "%");
            renderer->setVolume(percent);
            const std::vector<float> quiet = renderer->renderToMemory(softStart);
            EXPECT_NEAR(milliseconds(quiet.size()), milliseconds(loud.size()), 2.0)
                << "the volume changed how long the speech is";
            EXPECT_NEAR(rms(quiet) / rms(loud), percent / 100.0, percent / 100.0 * 0.05);
        }
    }
    renderer->setVolume(100);
}

}  // namespace
