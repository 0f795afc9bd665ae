// Sound through the kernel's real ALSA, in a virtual machine with the loopback card: what is played
// on its playback side is recorded from its capture side and must come back whole, straight to the
// hardware device, through alsa-lib's default device for the card (softvol over dmix), and after
// a client's underrun on dmix and the prepare that recovers from it.

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "tests/sound/loopback_recorder.h"
#include "tests/sound/only_when_asked.h"
#include "tests/sound/tone_segments.h"
#include "tests/support/alsa_vm.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

class AlsaLoopback : public test_support::OnlyWhenTheMachineIsTested {};

using namespace std::chrono_literals;

constexpr double sampleRate = 48000;
constexpr std::size_t toneFrames = 14400;  // 0.3 s
constexpr double toneAmplitude = 16384;    // half of full scale

constexpr std::size_t leadingSilence = 19200;   // 0.4 s
constexpr std::size_t trailingSilence = 24000;  // 0.5 s

/// Silence, the tone, and silence again, as a player's stream goes on around a sound. Each stream
/// here starts and ends with silence longer than its ring buffer (aplay's is half a second on the
/// hardware, dmix's 16384 frames), because what a slow machine does at those two moments is not
/// what these tests are about: dmix's first fill of its ring, done while the ring already plays,
/// now and then puts a few hundred frames of it at the ring's end; and a stream that ends (drained,
/// or left to underrun) may be followed by a little of what its ring held before.
std::vector<std::int16_t> tone() {
    std::vector<std::int16_t> samples(leadingSilence + toneFrames + trailingSilence);
    for (std::size_t i = 0; i < toneFrames; ++i) {
        const double phase = 2 * std::numbers::pi * 440 * static_cast<double>(i) / sampleRate;
        samples[leadingSilence + i] = static_cast<std::int16_t>(std::lround(toneAmplitude * std::sin(phase)));
    }
    return samples;
}

std::string_view asBytes(const std::vector<std::int16_t>& samples) {
    return {reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(std::int16_t)};
}

/// Each recorded stretch of sound is one of the tones played, whole: as long to the millisecond,
/// at 440 Hz and at the level it was played at. What the player said comes with a failure.
void expectWholeTones(const std::vector<std::int16_t>& recording, std::size_t count,
                      const std::string& player) {
    const std::vector<sound_test::ToneSegment> segments = sound_test::toneSegments(recording, sampleRate);
    std::string found;
    for (const sound_test::ToneSegment& segment : segments) {
        found +=
            "  at " + std::to_string(segment.start) + ", " + std::to_string(segment.length) + " samples\n";
    }
    ASSERT_EQ(segments.size(), count) << "stretches of sound recorded:\n" << found << player;
    for (const sound_test::ToneSegment& segment : segments) {
        EXPECT_NEAR(static_cast<double>(segment.length), static_cast<double>(toneFrames), 48)
            << "the tone at sample " << segment.start;
        EXPECT_NEAR(segment.frequency, 440, 1) << "the tone at sample " << segment.start;
        EXPECT_NEAR(segment.rms, toneAmplitude / std::numbers::sqrt2, toneAmplitude * 0.05)
            << "the tone at sample " << segment.start;
    }
}

void expectLoopbackCard() {
    const std::string cards = test_support::readFile("/proc/asound/cards").value_or("");
    ASSERT_NE(cards.find("Loopback"), std::string::npos) << "/proc/asound/cards:\n" << cards;
}

/// aplay playing the file of 48 kHz mono 16-bit samples on the device, its configuration shown (-v).
test_support::ProgramRun aplay(const std::string& device, const std::string& file) {
    return test_support::runProgram(
        "/usr/bin/aplay", {"-v", "-D", device, "-t", "raw", "-f", "S16_LE", "-r", "48000", "-c", "1", file});
}

/// The tone played by aplay on the device, and the card's other side recorded meanwhile with
/// that many channels.
struct TonePlayed {
    test_support::ProgramRun played;
    std::vector<std::vector<std::int16_t>> channels;
    std::string recorderErrors;
};

TonePlayed playTone(const std::string& device, unsigned channels) {
    const test_support::ScratchDirectory scratch("ravik-alsa");
    scratch.write("tone.raw", asBytes(tone()));
    sound_test::LoopbackRecorder recorder("hw:Loopback,1,0", channels);
    TonePlayed result;
    const std::string notRecording = recorder.start();
    EXPECT_EQ(notRecording, "");
    if (!notRecording.empty()) {
        return result;
    }
    result.played = aplay(device, "tone.raw");
    std::this_thread::sleep_for(100ms);
    recorder.stop();
    for (unsigned channel = 0; channel < channels; ++channel) {
        result.channels.push_back(recorder.channel(channel));
    }
    result.recorderErrors = recorder.errors();
    return result;
}

TEST_F(AlsaLoopback, ToneOnTheHardwareDeviceComesBackWhole) {
    if (!test_support::runInAlsaVm()) {
        return;
    }
    expectLoopbackCard();
    const TonePlayed tone = playTone("hw:Loopback,0,0", 1);
    ASSERT_EQ(tone.played.status, 0) << tone.played.err;
    EXPECT_EQ(tone.recorderErrors, "");
    expectWholeTones(tone.channels.at(0), 1, tone.played.err);
}

TEST_F(AlsaLoopback, ToneOnTheDefaultDeviceGoesThroughDmixWhole) {
    if (!test_support::runInAlsaVm()) {
        return;
    }
    expectLoopbackCard();
    // dmix mixes into two channels, and the mono tone is sent to both.
    const TonePlayed tone = playTone("default", 2);
    ASSERT_EQ(tone.played.status, 0) << tone.played.err;
    // aplay -v shows the chain of plugins on standard error.
    EXPECT_NE(tone.played.err.find("Soft volume PCM"), std::string::npos) << tone.played.err;
    EXPECT_NE(tone.played.err.find("Direct Stream Mixing PCM"), std::string::npos) << tone.played.err;
    EXPECT_EQ(tone.recorderErrors, "");
    expectWholeTones(tone.channels.at(0), 1, tone.played.err);
    expectWholeTones(tone.channels.at(1), 1, tone.played.err);
}

// A client that stops writing (as a program does when it has nothing to play) underruns; the next
// write says so (EPIPE), snd_pcm_prepare recovers, and the next tone plays whole. dmix must have
// played the first tone whole and nothing of it again.
TEST_F(AlsaLoopback, ClientUnderrunOnDmixThenPrepareKeepsBothTonesWhole) {
    if (!test_support::runInAlsaVm()) {
        return;
    }
    expectLoopbackCard();
    sound_test::LoopbackRecorder recorder("hw:Loopback,1,0", 2);
    ASSERT_EQ(recorder.start(), "");
    snd_pcm_t* pcm = nullptr;
    ASSERT_EQ(snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0), 0);
    ASSERT_EQ(
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 48000, 1, 100000),
        0);
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    ASSERT_EQ(snd_pcm_get_params(pcm, &bufferFrames, &periodFrames), 0);
    const std::vector<std::int16_t> samples = tone();
    EXPECT_EQ(snd_pcm_writei(pcm, samples.data(), samples.size()),
              static_cast<snd_pcm_sframes_t>(samples.size()));
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(snd_pcm_writei(pcm, samples.data(), samples.size()), -EPIPE);
    EXPECT_EQ(snd_pcm_state(pcm), SND_PCM_STATE_XRUN);
    ASSERT_EQ(snd_pcm_prepare(pcm), 0);
    EXPECT_EQ(snd_pcm_writei(pcm, samples.data(), samples.size()),
              static_cast<snd_pcm_sframes_t>(samples.size()));
    EXPECT_EQ(snd_pcm_drain(pcm), 0);
    snd_pcm_close(pcm);
    std::this_thread::sleep_for(100ms);
    recorder.stop();
    EXPECT_EQ(recorder.errors(), "");
    const std::vector<std::int16_t> recording = recorder.channel(0);
    expectWholeTones(recording, 2, "");
    const std::vector<sound_test::ToneSegment> segments = sound_test::toneSegments(recording, sampleRate);
    if (segments.size() == 2) {
        // The writing of the first tone and its silence ended when its last buffer was still to be
        // played; then came the half second without writing, and the second stream's silence.
        EXPECT_GE(segments[1].start - segments[0].start - segments[0].length,
                  trailingSilence + 24000 - bufferFrames + leadingSilence)
            << "the half second without writing, less the buffer of " << bufferFrames << " frames";
    }
}

}  // namespace

namespace {

struct DroppedRun {
    std::vector<sound_test::ToneSegment> segments;
    snd_pcm_sframes_t delay = 0;  ///< frames written but not yet played when the stream was dropped
    std::string found;            ///< the segments, for a failure message
};

/// On the device: silence and half of the tone, snd_pcm_drop at once, snd_pcm_prepare, and the
/// whole tone (with its silence) played to its end; what the capture side got.
void dropHalfwayThenPlayWhole(const std::string& device, unsigned channels, DroppedRun& run) {
    sound_test::LoopbackRecorder recorder("hw:Loopback,1,0", channels);
    ASSERT_EQ(recorder.start(), "");
    snd_pcm_t* pcm = nullptr;
    ASSERT_EQ(snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_PLAYBACK, 0), 0);
    ASSERT_EQ(
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, 48000, 1, 100000),
        0);
    const std::vector<std::int16_t> samples = tone();
    const std::size_t written = leadingSilence + toneFrames / 2;
    EXPECT_EQ(snd_pcm_writei(pcm, samples.data(), written), static_cast<snd_pcm_sframes_t>(written));
    EXPECT_EQ(snd_pcm_delay(pcm, &run.delay), 0);
    EXPECT_EQ(snd_pcm_drop(pcm), 0);
    EXPECT_EQ(snd_pcm_prepare(pcm), 0);
    EXPECT_EQ(snd_pcm_writei(pcm, samples.data(), samples.size()),
              static_cast<snd_pcm_sframes_t>(samples.size()));
    EXPECT_EQ(snd_pcm_drain(pcm), 0);
    snd_pcm_close(pcm);
    std::this_thread::sleep_for(100ms);
    recorder.stop();
    EXPECT_EQ(recorder.errors(), "");
    run.segments = sound_test::toneSegments(recorder.channel(0), sampleRate);
    for (const sound_test::ToneSegment& segment : run.segments) {
        run.found +=
            "  at " + std::to_string(segment.start) + ", " + std::to_string(segment.length) + " samples\n";
    }
    run.found += "delay at the drop: " + std::to_string(run.delay) + " frames\n";
}

// A program that cuts a sound short (a newer one replaces it) drops its stream. On the hardware
// device that ends the sound at once: what was written but not yet played is not heard.
TEST_F(AlsaLoopback, DropOnTheHardwareDeviceEndsTheToneAtOnce) {
    if (!test_support::runInAlsaVm()) {
        return;
    }
    expectLoopbackCard();
    DroppedRun run;
    ASSERT_NO_FATAL_FAILURE(dropHalfwayThenPlayWhole("hw:Loopback,0,0", 1, run));
    ASSERT_EQ(run.segments.size(), 2u) << run.found;
    EXPECT_GT(run.delay, 2400) << "a dropped stream with a tenth of a second to play";
    EXPECT_NEAR(static_cast<double>(run.segments[0].length), static_cast<double>(toneFrames / 2 - run.delay),
                480)
        << run.found;
    EXPECT_NEAR(static_cast<double>(run.segments[1].length), static_cast<double>(toneFrames), 48)
        << run.found;
}

// Through dmix a drop does not take back what dmix had already mixed ahead into its ring for the
// client: all that was written is heard (up to the client's latency after the drop), so a program
// on the default device that cuts a sound short keeps its latency short.
TEST_F(AlsaLoopback, DropOnDmixStillPlaysWhatWasWritten) {
    if (!test_support::runInAlsaVm()) {
        return;
    }
    expectLoopbackCard();
    DroppedRun run;
    ASSERT_NO_FATAL_FAILURE(dropHalfwayThenPlayWhole("default", 2, run));
    ASSERT_EQ(run.segments.size(), 2u) << run.found;
    EXPECT_GT(run.delay, 2400) << "a dropped stream with a tenth of a second to play";
    EXPECT_NEAR(static_cast<double>(run.segments[0].length), static_cast<double>(toneFrames / 2), 48)
        << run.found;
    EXPECT_NEAR(static_cast<double>(run.segments[1].length), static_cast<double>(toneFrames), 48)
        << run.found;
}

}  // namespace
