// The program's own ALSA stream on a real kernel's sound card: each test runs inside a small
// virtual machine whose card (the kernel's loopback card) gives back on its capture side what
// was played, so what the learner would hear is recorded and compared with what was given.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "devices/alsa/alsa_audio_output.h"
#include "devices/sdl/sdl_audio_output.h"
#include "devices/system_audio/system_audio.h"
#include "devices/voice/speech_audio_source.h"
#include "tests/sound/loopback_recorder.h"
#include "tests/support/alsa_vm.h"
#include "tests/support/played_words.h"
#include "tests/support/tone_after_speech.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::expectPlayedAsGiven;
using test_support::say;

/// Silence before the first word: on the emulated machine the card's first fill of its ring
/// now and then lands a little apart from the rest, which is not what these tests look at.
constexpr auto SETTLE = 500ms;
/// The emulated machine's clock moves in jumps of a jiffy (4 ms), and its threads run late now
/// and then: with the program's own lead the card ran dry inside a word about once in a dozen
/// runs there. What these tests look at (rests, wakes, whole words, sound over queued silence)
/// is the same with a larger one.
constexpr std::size_t EMULATED_LEAD = platform::AlsaAudioOutput::MAX_LEAD_SAMPLES;

/// The program's stream on the card's "default" device (ALSA's software mixer in front of the
/// card, as on a learner's machine without a sound server), recorded from the card's other
/// side.
class CardStream : public testing::Test {
  protected:
    void SetUp() override {
        if (!test_support::insideAlsaVm()) {
            return;  // the test body runs itself in the machine
        }
        // Started first, the recording fixes the format the card carries, which ALSA's mixer
        // (two channels of 16 bits) then plays in.
        const std::string notRecording = recorder.start();
        ASSERT_TRUE(notRecording.empty()) << notRecording;
        auto opened = platform::AlsaAudioOutput::open(deviceName(), EMULATED_LEAD);
        ASSERT_TRUE(opened) << opened.message();
        output = std::move(opened).value();
    }
    virtual std::string deviceName() const { return {}; }

    /// Closes the stream, keeping how often the card ran dry.
    void closeOutput() {
        ranDry = output->underruns();
        output.reset();
    }

    /// The words as the card played them; a failure says how often the card ran dry (which
    /// breaks a word when it happens inside one).
    void expectPlayedOnTheCard(const std::vector<Clock::time_point>& given) const {
        SCOPED_TRACE("the card ran dry " + std::to_string(ranDry) + " times");
        expectPlayedAsGiven(played(), given);
    }

    /// What the card played, as the program's float samples.
    std::vector<float> played() const {
        std::vector<float> samples;
        for (const std::int16_t sample : recorder.channel(0)) {
            samples.push_back(static_cast<float>(sample) / 32768.0f);
        }
        return samples;
    }

    bool waitUntilResting() const {
        const auto start = Clock::now();
        while (!output->resting() && Clock::now() - start < 10s) {
            std::this_thread::sleep_for(5ms);
        }
        return output->resting();
    }

    sound_test::LoopbackRecorder recorder{"hw:Loopback,1,0", 2};
    std::unique_ptr<platform::AlsaAudioOutput> output;
    std::uint64_t ranDry = 0;
};

TEST_F(CardStream, RestsWhenSilentAndPlaysEveryWordWholeAndAsFarApartAsGiven) {
    if (!test_support::runInAlsaVm()) {
        return;  // ran in the machine; its result there is this test's
    }
    platform::SpeechAudioSource speech;
    output->addSource(speech);
    std::this_thread::sleep_for(SETTLE);
    std::vector<Clock::time_point> given;
    // A learner's pace: words while the stream plays, then after pauses in which it rests.
    given.push_back(say(speech));
    std::this_thread::sleep_for(300ms);
    given.push_back(say(speech));
    std::this_thread::sleep_for(300ms);
    given.push_back(say(speech));
    std::vector<Clock::duration> takenAfter;
    for (const auto pause : {0ms, 500ms, 2000ms}) {
        ASSERT_TRUE(waitUntilResting()) << "the stream never rested in silence";
        const std::uint64_t blocks = output->blocksWritten();
        std::this_thread::sleep_for(pause);
        EXPECT_EQ(output->blocksWritten(), blocks) << "the resting stream was still fed";
        given.push_back(say(speech));
        takenAfter.push_back(Clock::now() - given.back());
    }
    std::this_thread::sleep_for(300ms);  // played out
    output->removeSource(speech);
    EXPECT_GE(output->rests(), 3u);
    closeOutput();
    recorder.stop();
    // Woken as the word was given: taken in about its own 100 ms.
    for (const auto taken : takenAfter) {
        EXPECT_LT(taken, 500ms);
    }
    expectPlayedOnTheCard(given);
}

TEST_F(CardStream, AWordAMomentAfterTheLastGoesOverTheQueuedSilenceAsAfterARest) {
    if (!test_support::runInAlsaVm()) {
        return;
    }
    // A key a moment after the last sound: the stream still plays, its lead of silence queued.
    // The word is heard as soon after it was given as one after a rest, not after the lead.
    platform::SpeechAudioSource speech;
    output->addSource(speech);
    std::this_thread::sleep_for(SETTLE);
    const auto words =
        test_support::giveWordsAfterPausesAndAMomentAfter(speech, [this] { return waitUntilResting(); });
    output->removeSource(speech);
    closeOutput();
    recorder.stop();
    expectPlayedOnTheCard(words.given);
    const double extra = test_support::extraLagMs(played(), words.given, words.afterPause);
    RecordProperty("extra_lag_ms", std::to_string(extra));
    EXPECT_LT(extra, 8.0) << "a word while the stream plays waits behind its lead";
}

/// The card's own hardware device, named as a user names it, with no software mixer in front.
class HardwareStream : public CardStream {
  protected:
    std::string deviceName() const override { return "plughw:Loopback,0,0"; }
};

TEST_F(HardwareStream, IsFedSilenceRatherThanStoppedAndPlaysEveryWordWhole) {
    if (!test_support::runInAlsaVm()) {
        return;
    }
    // Stopping this stream would stop the card, which some cards are slow to start again.
    EXPECT_FALSE(output->restsWhenSilent());
    platform::SpeechAudioSource speech;
    output->addSource(speech);
    std::this_thread::sleep_for(SETTLE);
    std::vector<Clock::time_point> given;
    for (int i = 0; i < 4; ++i) {
        given.push_back(say(speech));
        std::this_thread::sleep_for(i == 1 ? 2s : 300ms);
    }
    output->removeSource(speech);
    EXPECT_EQ(output->rests(), 0u);
    EXPECT_FALSE(output->resting());
    closeOutput();
    recorder.stop();
    expectPlayedOnTheCard(given);
}

TEST_F(CardStream, AToneWaitingForSpeechElsewhereKeepsTheStreamPlaying) {
    if (!test_support::runInAlsaVm()) {
        return;  // ran in the machine; its result there is this test's
    }
    ASSERT_TRUE(waitUntilResting());
    test_support::expectToneWaitsForSpeechElsewhere(*output);
}

TEST(SystemAudioOnACard,
     TheCardWhereNoSoundServerAnswersOrAnAlsaDeviceIsNamedAndSdlWhereAnotherDriverIsChosen) {
    if (!test_support::runInAlsaVm()) {
        return;  // ran in the machine; its result there is this test's
    }
    setenv("PULSE_SERVER", "unix:/nonexistent/pulse/native", 1);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<platform::AlsaAudioOutput*>(platform::openSystemAudio("").output.get()), nullptr);
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    EXPECT_NE(dynamic_cast<platform::AlsaAudioOutput*>(platform::openSystemAudio("").output.get()), nullptr);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<platform::AlsaAudioOutput*>(
                  platform::openSystemAudio("plughw:Loopback,0,0").output.get()),
              nullptr)
        << "a device named as ALSA names it";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(dynamic_cast<platform::SdlAudioOutput*>(platform::openSystemAudio("").output.get()), nullptr);
    EXPECT_NE(
        dynamic_cast<platform::SdlAudioOutput*>(platform::openSystemAudio("Some SDL device").output.get()),
        nullptr);
    unsetenv("PULSE_SERVER");
}

}  // namespace
