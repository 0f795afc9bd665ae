/*
 * Plays sound through the SDL output without a sound card: SDL's disk driver writes the mixed
 * samples to a raw file, which can then be measured sample by sample. Settings reach SDL through
 * environment variables, so a test sets them before it constructs the output. The process id in
 * the file names keeps test processes running side by side apart. Where the disk driver does not
 * open, the tests that need it are skipped; the one about a missing device asks for a driver that
 * does not exist.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "devices/audio/beeper_pitch.h"
#include "devices/audio/timeline_beeper.h"
#include "devices/sdl/sdl_audio_output.h"
#include "tests/support/raw_audio.h"
#include "tests/support/recording_diagnostics.h"
#include "tests/support/sleeping_pump.h"
#include "tests/support/square_wave_measurement.h"

namespace {

using test_support::SleepingPump;

using test_support::readFloats;

TEST(SdlAudioOutput, PlaysABeeperToneIntoSdlsDiskDriverWithItsExactLengthAndPitch) {
    const auto file =
        std::filesystem::temp_directory_path() / ("ravik-sound-test-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    {
        test_support::RecordingDiagnostics diagnostics;
        platform::SdlAudioOutput output(diagnostics);
        if (!output.isOpen()) {
            GTEST_SKIP() << "SDL's disk audio driver could not be opened here";
        }
        SleepingPump pump;
        platform::TimelineBeeper device(pump, output);
        ASSERT_TRUE(device.isPlaying());
        device.delayMs(20);  // silence first: the device is running before the tone
        device.toneOn(880);
        device.delayMs(100);
        device.toneOff();
        device.delayMs(50);  // and long enough after it for the tone to be written out
    }
    // Read only after the scope above has ended: the beeper goes before the output it plays
    // through, and both before the file is looked at.
    const std::vector<float> samples = readFloats(file);
    // Removed ahead of the checks, because a failed ASSERT returns at once and would leave the
    // file behind.
    std::filesystem::remove(file);

    const auto runs = test_support::soundRuns(samples);
    ASSERT_EQ(runs.size(), 1u);
    // 100 ms at 48 samples per millisecond is 4800, to the sample.
    EXPECT_EQ(runs[0].length, 100u * 48u);
    const auto pitch =
        test_support::squareWavePitchHz(std::span(samples).subspan(runs[0].start, runs[0].length), 48000.0);
    ASSERT_TRUE(pitch.has_value());
    // Half a cent is about a quarter of a hertz at 880 Hz. The measure is the pitch the beeper
    // gives for 880, not 880 itself.
    EXPECT_LT(std::fabs(test_support::centsBetween(*pitch, platform::beeperPitchHz(880))), 0.5);
}

TEST(SdlAudioOutput, AsksForBlocksShortEnoughThatAKeysSoundIsNotHeldBack) {
    const auto file =
        std::filesystem::temp_directory_path() / ("ravik-block-test-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    std::size_t block = 0;
    {
        test_support::RecordingDiagnostics diagnostics;
        platform::SdlAudioOutput output(diagnostics);
        if (!output.isOpen()) {
            GTEST_SKIP() << "SDL's disk audio driver could not be opened here";
        }
        const auto start = std::chrono::steady_clock::now();
        // The size reads 0 until the output reports one; after 2 s the wait ends, so the test
        // cannot hang.
        while (output.blockSamples() == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        block = output.blockSamples();
    }
    std::filesystem::remove(file);
    // This check follows the constant wherever it goes; the bound of 256 below also fails if the
    // constant itself is raised too far.
    EXPECT_EQ(block, platform::SdlAudioOutput::BLOCK_SAMPLES);
    // A sound waits on average half a block for the device: at most 256 samples, 5.3 ms.
    EXPECT_LE(block, 256u);
}

TEST(SdlAudioOutput, WithoutADeviceStaysClosedAndTheBeeperRunsSilently) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    test_support::RecordingDiagnostics diagnostics;
    platform::SdlAudioOutput output(diagnostics);
    EXPECT_FALSE(output.isOpen());
    SleepingPump pump;
    platform::TimelineBeeper device(pump, output);
    EXPECT_FALSE(device.isPlaying());
    const auto start = std::chrono::steady_clock::now();
    device.toneOn(1000);
    device.delayMs(30);
    device.toneOff();
    // Only a lower bound: the silent beeper must still take the time asked for, while a busy
    // machine may take longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(SdlAudioOutput, ANamedDeviceThatCannotBeOpenedIsToldOnceAndTheDefaultPlays) {
    const auto file =
        std::filesystem::temp_directory_path() / ("ravik-named-test-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);
    // Outlives the output, so that lines told while it closes are counted too.
    test_support::RecordingDiagnostics diagnostics;
    {
        // SDL's disk driver takes a device's name for the file it writes: one in a folder that
        // is not there cannot be opened.
        platform::SdlAudioOutput output(diagnostics, "/nonexistent/ravik-headset");
        if (!output.isOpen()) {
            GTEST_SKIP() << "SDL's disk audio driver could not be opened here";
        }
    }
    std::filesystem::remove(file);
    const std::vector<std::string> told = diagnostics.lines();
    ASSERT_EQ(told.size(), 1u);
    // Only the two ends are compared; the reason between them is left free.
    EXPECT_TRUE(told[0].starts_with("audio device /nonexistent/ravik-headset: ")) << told[0];
    EXPECT_TRUE(told[0].ends_with("; playing on the default one")) << told[0];
}

}  // namespace
