// The SDL audio output on a real PulseAudio server, as a learner's desktop plays it: what the
// server's sink played is recorded from its monitor and compared with what was given.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/square_wave_measurement.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/speech/speech_audio_source.h"
#include "tests/support/private_pulse_server.h"
#include "tests/support/raw_audio.h"

// libpulse keeps a small allocation of its own after SDL has closed the connection; that is
// the library's, not the program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// Gives a 100 ms word and waits until the device has taken it.
Clock::time_point say(platform::SpeechAudioSource& speech) {
    const std::vector<float> word(4800, 0.5f);
    const auto given = Clock::now();
    EXPECT_EQ(speech.write(word, speech.generation()), word.size());
    while (speech.pendingSamples() > 0 && Clock::now() - given < 10s) {
        std::this_thread::sleep_for(1ms);
    }
    return given;
}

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
    const std::vector<float> played = test_support::readFloats(pulse.recordingPath());
    const auto runs = platform::soundRuns(played);
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(WORDS)) << "words broken or lost on the server";
    for (int i = 0; i < WORDS; ++i) {
        const auto& run = runs[static_cast<std::size_t>(i)];
        EXPECT_EQ(run.length, 4800u) << "word " << i << " was cut or broken";
        // The sink that plays nowhere takes a second or so to start pulling: the spacing is
        // counted from the second word.
        if (i > 1) {
            const double givenApart = std::chrono::duration<double>(given[i] - given[1]).count();
            const double playedApart = static_cast<double>(run.start - runs[1].start) / 48000.0;
            EXPECT_NEAR(playedApart, givenApart, 0.05) << "word " << i << " came late";
        }
    }
}

}  // namespace
