// A sound server that stops answering (SIGSTOP, its socket still open) while RAVIK plays, or
// while its stream rests: noticed within about a second, said in one line, and the sound goes
// to the fallback output (the sound card), or nowhere when there is none, so that speech runs
// its course either way.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "devices/pulse/pulse_audio_output.h"
#include "devices/voice/speech_audio_source.h"
#include "tests/support/played_words.h"
#include "tests/support/private_pulse_server.h"

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// Stands in for the sound card: it keeps the source handed to it, which the test pulls.
class CardStandIn final : public platform::AudioOutput {
  public:
    bool isOpen() const override { return true; }
    void addSource(platform::AudioSource& source) override { source_ = &source; }
    void removeSource(platform::AudioSource& source) override {
        if (source_ == &source) {
            source_ = nullptr;
        }
    }
    /// The loudest of the next samples pulled.
    float pullPeak(std::size_t samples) {
        std::vector<float> block(samples, 0.0f);
        if (source_ == nullptr) {
            return -1.0f;
        }
        source_->mixInto(block);
        float peak = 0.0f;
        for (const float sample : block) {
            peak = std::max(peak, std::abs(sample));
        }
        return peak;
    }
    platform::AudioSource* source_ = nullptr;
};

/// A word given without waiting for it to be played.
void give(platform::SpeechAudioSource& speech) {
    const std::vector<float> word(test_support::WORD_SAMPLES, 0.5f);
    EXPECT_EQ(speech.write(word, speech.generation()), word.size());
}

class StalledServer : public testing::Test {
  protected:
    void SetUp() override {
        if (!pulse.failure().empty()) {
            GTEST_SKIP() << pulse.failure();
        }
        setenv("PULSE_SERVER", pulse.address().c_str(), 1);
        // The sink plays at its pace while something listens, as a desktop's does.
        pulse.startRecording();
        std::this_thread::sleep_for(500ms);
        auto connected = platform::PulseAudioOutput::connect();
        ASSERT_TRUE(connected) << connected.message();
        output = std::move(connected).value();
    }
    void TearDown() override {
        pulse.stopServer(false);
        pulse.stopRecording();
        unsetenv("PULSE_SERVER");
    }

    /// How long after `from` the output gave the server up and told where the sound goes (or
    /// 10 s): the line is written once the fallback is settled, after the stream counts as lost.
    Clock::duration lostAfter(Clock::time_point from) const {
        while (!output->settled() && Clock::now() - from < 10s) {
            std::this_thread::sleep_for(10ms);
        }
        return Clock::now() - from;
    }

    test_support::PrivatePulseServer pulse;
    std::unique_ptr<platform::PulseAudioOutput> output;
};

TEST_F(StalledServer, WhilePlayingTheSoundGoesToTheCardWithinAboutASecond) {
    auto* card = new CardStandIn;
    output->setFallback([card] { return std::unique_ptr<platform::AudioOutput>(card); });
    platform::SpeechAudioSource speech;
    output->addSource(speech);
    test_support::say(speech);
    std::this_thread::sleep_for(50ms);
    testing::internal::CaptureStderr();
    const auto stopped = Clock::now();
    pulse.stopServer(true);
    give(speech);  // not taken by the stopped server
    const auto taken = lostAfter(stopped);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(output->lost());
    EXPECT_LT(taken, platform::PulseAudioOutput::STALL_AFTER + 600ms);
    EXPECT_GE(taken, platform::PulseAudioOutput::STALL_AFTER - 300ms) << "given up before it could be known";
    EXPECT_EQ(said,
              "ravik: the sound server does not answer; the sound goes to the sound card through ALSA\n");
    ASSERT_TRUE(output->fellBack());
    // The word given meanwhile is there to be played by the card.
    EXPECT_GT(card->pullPeak(48000), 0.01f);
    output->removeSource(speech);
}

TEST_F(StalledServer, AtRestAndWithoutACardItIsNoticedAndTheNextWordRunsItsCourseInSilence) {
    platform::SpeechAudioSource speech;
    output->addSource(speech);
    test_support::say(speech);
    // The stream rests after a second of silence; the server is asked nothing of it then.
    const auto start = Clock::now();
    while (!output->paused() && Clock::now() - start < 10s) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(output->paused());
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(output->lost()) << "a resting stream of a server that answers was given up";
    testing::internal::CaptureStderr();
    const auto stopped = Clock::now();
    pulse.stopServer(true);
    const auto taken = lostAfter(stopped);
    EXPECT_LT(taken, platform::PulseAudioOutput::STALL_AFTER + 600ms);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ravik: the sound server does not answer; no sound from now on\n");
    EXPECT_FALSE(output->fellBack());
    // Pulled into nowhere at a card's pace: the word is used up.
    test_support::say(speech);
    const auto playing = Clock::now();
    while (speech.holdsSound() && Clock::now() - playing < 5s) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(speech.holdsSound());
    output->removeSource(speech);
}

}  // namespace
