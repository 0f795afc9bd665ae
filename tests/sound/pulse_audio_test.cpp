// The SDL audio output on a real PulseAudio server, as a learner's desktop plays it: what the
// server's sink played is recorded from its monitor and compared with what was given.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "devices/pulse/pulse_audio_output.h"
#include "devices/sdl/sdl_audio_output.h"
#include "devices/system_audio/system_audio.h"
#include "devices/voice/speech_audio_source.h"
#include "tests/support/played_words.h"
#include "tests/support/private_pulse_server.h"
#include "tests/support/raw_audio.h"
#include "tests/support/square_wave_measurement.h"
#include "tests/support/tone_after_speech.h"

// libpulse keeps a small allocation of its own after SDL has closed the connection; that is
// the library's, not the program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test_support::expectPlayedAsGiven;
using test_support::say;

TEST(PulseAudioOutput, WordsArePlayedWholeAndAsFarApartAsTheyWereGiven) {
    test_support::PrivatePulseServer pulse;
    if (!pulse.failure().empty()) {
        GTEST_SKIP() << pulse.failure();
    }
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", pulse.address().c_str(), 1);
    pulse.startRecording();
    std::this_thread::sleep_for(500ms);  // the recorder connects
    platform::SpeechAudioSource speech;
    constexpr int WORDS = 6;
    std::vector<Clock::time_point> given;
    std::size_t block = 0;
    {
        platform::SdlAudioOutput output;
        ASSERT_TRUE(output.isOpen()) << output.failure();
        output.addSource(speech);
        std::this_thread::sleep_for(200ms);
        for (int i = 0; i < WORDS; ++i) {
            given.push_back(say(speech));
            // A learner's pace, and once a long pause.
            std::this_thread::sleep_for(i == WORDS / 2 ? 2s : 300ms);
        }
        block = output.blockSamples();
        output.removeSource(speech);
    }
    unsetenv("PULSE_SERVER");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pulse.stopRecording();

    EXPECT_EQ(block, platform::SdlAudioOutput::SERVER_BLOCK_SAMPLES);
    expectPlayedAsGiven(test_support::readFloats(pulse.recordingPath()), given);
}

/// The program's own stream on the server.
class ServerStream : public testing::Test {
  protected:
    void SetUp() override {
        if (!pulse.failure().empty()) {
            GTEST_SKIP() << pulse.failure();
        }
        setenv("PULSE_SERVER", pulse.address().c_str(), 1);
        pulse.startRecording();
        std::this_thread::sleep_for(500ms);  // the recorder connects
        auto connected = platform::PulseAudioOutput::connect();
        ASSERT_TRUE(connected) << connected.message();
        output = std::move(connected).value();
    }
    void TearDown() override { unsetenv("PULSE_SERVER"); }

    bool waitUntilPaused() const {
        const auto start = Clock::now();
        while (!output->paused() && Clock::now() - start < 10s) {
            std::this_thread::sleep_for(5ms);
        }
        return output->paused();
    }

    test_support::PrivatePulseServer pulse;
    std::unique_ptr<platform::PulseAudioOutput> output;
};

TEST_F(ServerStream, PausesWhenSilentAndPlaysAWordGivenThenWholeAndAtOnce) {
    platform::SpeechAudioSource speech;
    output->addSource(speech);
    std::vector<Clock::time_point> given;
    given.push_back(say(speech));
    given.push_back(say(speech));
    std::vector<Clock::duration> takenAfter;
    for (const auto pause : {0ms, 500ms, 2000ms}) {
        ASSERT_TRUE(waitUntilPaused()) << "the stream was never paused in silence";
        std::this_thread::sleep_for(pause);  // the server asks meanwhile, and is not answered
        given.push_back(say(speech));
        takenAfter.push_back(Clock::now() - given.back());
    }
    std::this_thread::sleep_for(300ms);  // played out
    output->removeSource(speech);
    EXPECT_GE(output->pauses(), 3u);
    output.reset();
    pulse.stopRecording();
    // Resumed as the word was given: taken in about its own 100 ms, not left for the next one.
    for (const auto taken : takenAfter) {
        EXPECT_LT(taken, 1s);
    }
    expectPlayedAsGiven(test_support::readFloats(pulse.recordingPath()), given);
}

TEST(PulseAudioOutput, PlaysOnTheSinkNamedByNameOrDescriptionAndRefusesOneTheServerHasNot) {
    test_support::PrivatePulseServer pulse;
    if (!pulse.failure().empty()) {
        GTEST_SKIP() << pulse.failure();
    }
    ASSERT_TRUE(pulse.addDefaultSinkElsewhere());
    setenv("PULSE_SERVER", pulse.address().c_str(), 1);
    const auto missing = platform::PulseAudioOutput::connect("No such headset");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.failure().message.find("No such headset"), std::string::npos)
        << missing.failure().message;
    pulse.startRecording();
    std::this_thread::sleep_for(500ms);  // the recorder connects
    platform::SpeechAudioSource speech;
    std::vector<Clock::time_point> given;
    for (const char* called : {"ravik", "Test-Headset"}) {
        auto connected = platform::PulseAudioOutput::connect(called);
        ASSERT_TRUE(connected) << called << ": " << connected.message();
        auto output = std::move(connected).value();
        output->addSource(speech);
        // A new stream on a sink that plays nowhere takes a moment to be pulled at its pace.
        std::this_thread::sleep_for(300ms);
        given.push_back(say(speech));
        std::this_thread::sleep_for(300ms);
        given.push_back(say(speech));
        std::this_thread::sleep_for(300ms);
        output->removeSource(speech);
    }
    unsetenv("PULSE_SERVER");
    pulse.stopRecording();
    // Recorded from the named sink, not the server's default.
    const auto runs = test_support::soundRuns(test_support::readFloats(pulse.recordingPath()));
    ASSERT_EQ(runs.size(), given.size());
    for (const auto& run : runs) {
        EXPECT_EQ(run.length, test_support::WORD_SAMPLES);
    }
}

TEST_F(ServerStream, AWordAMomentAfterTheLastGoesOverTheQueuedSilenceAsAfterAPause) {
    // A key a moment after the last sound: the stream still plays, 21 ms of silence queued.
    // The word is heard as soon after it was given as one after a pause, not after that
    // silence.
    platform::SpeechAudioSource speech;
    output->addSource(speech);
    const auto words =
        test_support::giveWordsAfterPausesAndAMomentAfter(speech, [this] { return waitUntilPaused(); });
    output->removeSource(speech);
    output.reset();
    pulse.stopRecording();
    const std::vector<float> played = test_support::readFloats(pulse.recordingPath());
    expectPlayedAsGiven(played, words.given);
    EXPECT_LT(test_support::extraLagMs(played, words.given, words.afterPause), 5.0)
        << "a word while the stream plays waits behind its queue";
}

TEST_F(ServerStream, AToneWaitingForSpeechElsewhereKeepsTheStreamPlaying) {
    ASSERT_TRUE(waitUntilPaused());
    test_support::expectToneWaitsForSpeechElsewhere(*output);
}

TEST_F(ServerStream, AServerThatGoesAwayLeavesSpeechHeardIntoNowhere) {
    // As with a sound card unplugged: what is said is taken at the pace it would be heard, so
    // that nothing waits for ever on speech no one can hear.
    platform::SpeechAudioSource speech;
    output->addSource(speech);
    say(speech);
    testing::internal::CaptureStderr();
    pulse.killServer();
    const std::vector<float> sentence(48000, 0.5f);
    ASSERT_EQ(speech.write(sentence, speech.generation()), sentence.size());
    const auto given = Clock::now();
    while (speech.pendingSamples() > 0 && Clock::now() - given < 10s) {
        std::this_thread::sleep_for(5ms);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(speech.pendingSamples(), 0u) << "speech waits for a server that is gone";
    EXPECT_GE(Clock::now() - given, 900ms) << "taken faster than it would be heard";
    EXPECT_NE(told.find("sound server"), std::string::npos) << told;
    output->removeSource(speech);
}

TEST(SystemAudio, TheSoundServerWhereOneAnswersAndSdlWhereNoneOrAnotherDriverIsChosen) {
    test_support::PrivatePulseServer pulse;
    if (!pulse.failure().empty()) {
        GTEST_SKIP() << pulse.failure();
    }
    setenv("PULSE_SERVER", pulse.address().c_str(), 1);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<platform::PulseAudioOutput*>(platform::openSystemAudio("").output.get()), nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_NE(dynamic_cast<platform::SdlAudioOutput*>(platform::openSystemAudio("").output.get()), nullptr);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    EXPECT_NE(
        dynamic_cast<platform::SdlAudioOutput*>(platform::openSystemAudio("Some SDL device").output.get()),
        nullptr)
        << "a device the server has not is SDL's";
    EXPECT_NE(
        dynamic_cast<platform::PulseAudioOutput*>(platform::openSystemAudio("Test-Headset").output.get()),
        nullptr)
        << "a sink named by its description is the server's";
    const std::string nowhere = "unix:" + pulse.socketPath() + ".none";
    setenv("PULSE_SERVER", nowhere.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto start = Clock::now();
    EXPECT_NE(dynamic_cast<platform::SdlAudioOutput*>(platform::openSystemAudio("").output.get()), nullptr);
    EXPECT_LT(Clock::now() - start, 2s);
    unsetenv("PULSE_SERVER");
}

}  // namespace
