// What the real machine plays keeps the order of the program's calls: a tone asked for after
// speech sounds after that speech has been heard, unless a key cut the speech. Measured on the
// sound SDL's disk audio driver writes, with the built-in voice.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devices/audio/beeper_pitch.h"
#include "devices/audio/square_wave_generator.h"
#include "platform/sjis.h"
#include "programs/ravik/real_machine.h"
#include "tests/support/raw_audio.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// As the challenge speaks its statistics before the verdict's tune.
constexpr const char* STATISTICS = "問題数は10問、誤答数は2回、正答率は83パーセント、時間は25秒でした";

using test_support::readFloats;

/// The level the beeper draws the test's 1000 Hz tone at.
const float TONE_LEVEL = platform::SquareWaveGenerator::AMPLITUDE *
                         platform::SquareWaveGenerator::loudnessGain(platform::beeperPitchHz(1000));

/// Where the beeper's tone starts: the first of 24 samples in a row at its full level (speech
/// never holds one value that long).
std::optional<std::size_t> toneStart(const std::vector<float>& samples) {
    constexpr std::size_t RUN = 24;
    std::size_t run = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const bool full = std::fabs(std::fabs(samples[i]) - TONE_LEVEL) < 1e-6f &&
                          (run == 0 || samples[i] == samples[i - 1]);
        run = full ? run + 1 : 0;
        if (run == RUN) {
            return i + 1 - RUN;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> lastAudible(const std::vector<float>& samples, std::size_t before) {
    for (std::size_t i = std::min(before, samples.size()); i > 0; --i) {
        if (std::fabs(samples[i - 1]) >= 0.01f) {
            return i - 1;
        }
    }
    return std::nullopt;
}

class RealMachineOrder : public testing::Test {
  protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("ravik-order-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);
        voice.voice = settings::Voice::Builtin;
    }
    void TearDown() override { std::filesystem::remove(file); }

    /// The machine, or a reason why it cannot be used here.
    std::string open() {
        auto opened = RealMachine::open(voice);
        if (!opened) {
            return "the window cannot open: " + opened.failure().message;
        }
        hardware = std::move(opened).value();
        if (!hardware->audio.isOpen()) {
            return "SDL's disk audio driver cannot be opened";
        }
        if (!hardware->speech->detect()) {
            return "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed";
        }
        return {};
    }
    /// The tune's first note after the text, as the program plays it; how long the call took.
    Clock::duration speakThenTone(const std::string& utf8, const std::function<void()>& meanwhile = {}) {
        platform::Machine machine = hardware->machine();
        machine.speech.speak(platform::utf8ToSjis(utf8).value());
        if (meanwhile) {
            meanwhile();
        }
        const auto start = Clock::now();
        machine.beeper.toneOn(1000);
        machine.beeper.delayMs(200);
        const auto took = Clock::now() - start;
        machine.beeper.toneOff();
        machine.beeper.delayMs(100);
        return took;
    }
    std::vector<float> played() {
        hardware.reset();
        return readFloats(file);
    }

    std::filesystem::path file;
    settings::Settings voice;
    std::unique_ptr<RealMachine> hardware;
};

TEST_F(RealMachineOrder, TheVerdictTuneStartsAfterTheStatisticsHaveBeenSpoken) {
    if (const std::string reason = open(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    speakThenTone(STATISTICS);
    const std::vector<float> samples = played();

    const auto tone = toneStart(samples);
    ASSERT_TRUE(tone.has_value()) << "no tone in what was played";
    const auto speechEnd = lastAudible(samples, *tone);
    ASSERT_TRUE(speechEnd.has_value()) << "no speech before the tone";
    // The whole text was heard before the tone: several seconds of it, and none under the tone.
    EXPECT_GT(*speechEnd, 2u * platform::AUDIO_SAMPLE_RATE);
    std::size_t mixed = 0;
    const std::size_t toneEnd = std::min(samples.size(), *tone + 200 * 48);
    for (std::size_t i = *tone; i < toneEnd; ++i) {
        const float level = std::fabs(samples[i]);
        mixed += level > TONE_LEVEL + 1e-6f ? 1 : 0;
    }
    EXPECT_EQ(mixed, 0u) << "speech sounded under the tone";
    // Nothing of the text is left for after the tune.
    float after = 0.0f;
    for (std::size_t i = toneEnd + 48; i < samples.size(); ++i) {
        after = std::max(after, std::fabs(samples[i]));
    }
    EXPECT_LT(after, 0.01f) << "speech went on after the tone";
}

TEST_F(RealMachineOrder, AKeyPressedWhileTheToneWaitsCutsTheSpeechAndTheToneSoundsAtOnce) {
    if (const std::string reason = open(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    const Clock::duration took = speakThenTone(STATISTICS, [] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = SDL_SCANCODE_A;
        event.key.keysym.sym = SDLK_a;
        SDL_PushEvent(&event);
    });
    // The text lasts seconds; the key cut it, so the tone waited only for the key to be taken.
    EXPECT_LT(took, 1s);
    const std::vector<float> samples = played();
    const auto tone = toneStart(samples);
    ASSERT_TRUE(tone.has_value()) << "no tone in what was played";
    EXPECT_LT(*tone, std::size_t{platform::AUDIO_SAMPLE_RATE}) << "the tone waited for the cut speech";
}

}  // namespace
