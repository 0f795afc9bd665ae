// A lesson as the real machine sounds it, with the built-in voice into SDL's disk audio driver:
// separate utterances stand apart by a pause, one that follows a key's cut starts at once, and
// switching a lock is spoken the moment it happens, cutting what was being said.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "app/console.h"
#include "app/key_announcer.h"
#include "app/key_name_table.h"
#include "app/keyboard_hints.h"
#include "app/lock_announcer.h"
#include "app/panels.h"
#include "devices/voice/embedded_speech_driver.h"
#include "platform/sjis.h"
#include "programs/ravik/real_machine.h"
#include "speech/vdm.h"
#include "tests/support/raw_audio.h"
#include "tests/support/utterance_gaps.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double SAMPLES_PER_MS = platform::AUDIO_SAMPLE_RATE / 1000.0;
constexpr const char* LONG_TEXT = "出題数は10問、誤答数は2回、正答率は83パーセント、時間は25秒でした";

class RealMachineLesson : public testing::Test {
  protected:
    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("ravik-lesson-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // About the pace of a sound card (blocks of 256 samples, 5.3 ms): what the program does in
        // wall time shows in the samples as it would be heard.
        setenv("SDL_DISKAUDIODELAY", "5", 1);
        chosen.voice = settings::Voice::Builtin;
    }
    void TearDown() override {
        voice = nullptr;
        if (std::getenv("RAVIK_KEEP_RAW") == nullptr)
            std::filesystem::remove(file);
    }

    /// The machine, or a reason why it cannot be used here.
    std::string open() {
        auto opened = RealMachine::open(chosen);
        if (!opened) {
            return "the window cannot open: " + opened.failure().message;
        }
        hardware = std::move(opened).value();
        if (!hardware->audio.isOpen()) {
            return "SDL's disk audio driver cannot be opened";
        }
        builtIn = dynamic_cast<platform::EmbeddedSpeechDriver*>(hardware->speech.get());
        if (builtIn == nullptr || !hardware->speech->detect()) {
            return "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed";
        }
        return {};
    }
    void say(const std::string& utf8) { hardware->speech->speak(platform::utf8ToSjis(utf8).value()); }
    void waitUntilHeard() {
        const auto start = Clock::now();
        while (!hardware->speech->allHeard() && Clock::now() - start < 20s) {
            hardware->keys->hasKey();  // keeps the window pumped
            std::this_thread::sleep_for(2ms);
        }
        std::this_thread::sleep_for(100ms);
    }
    /// The first utterance the device played, said alone after silence: how it sounds, for
    /// finding it again later by its loudness. Not by its opening samples: the voice's pitch
    /// flutter goes on across utterances, so the same word after other speech opens with other
    /// samples. The tests leave 400 ms of silence after it.
    static std::span<const float> firstUtterance(const std::vector<float>& samples) {
        return test_support::firstUtterance(samples, static_cast<std::size_t>(250 * SAMPLES_PER_MS));
    }
    /// About where the device has got to: the samples written to the file so far.
    std::size_t samplesSoFar() const {
        std::error_code ignored;
        const auto bytes = std::filesystem::file_size(file, ignored);
        return ignored ? 0 : static_cast<std::size_t>(bytes / sizeof(float));
    }
    std::vector<float> played() {
        hardware.reset();
        return test_support::readFloats(file);
    }
    static void pushKey(SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        SDL_PushEvent(&event);
    }

    std::filesystem::path file;
    settings::Settings chosen;
    std::unique_ptr<RealMachine> hardware;
    platform::EmbeddedSpeechDriver* builtIn = nullptr;
};

TEST_F(RealMachineLesson, SeparateUtterancesArePausedAndOneAfterAKeysCutIsNot) {
    if (const std::string reason = open(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    // The key's name said alone, to be found again after the cut below.
    say("ﾘﾀｰﾝ");
    waitUntilHeard();
    std::this_thread::sleep_for(300ms);
    // A key's name and the next question, as a right answer is followed.
    const std::size_t pairFrom = samplesSoFar();
    say("ｴｽ");
    say("ｴｰ");
    waitUntilHeard();
    // A long text that a key cuts; the key's name follows at once.
    say(LONG_TEXT);
    std::this_thread::sleep_for(700ms);
    hardware->speech->cancel();
    say("ﾘﾀｰﾝ");
    waitUntilHeard();

    const std::vector<float> samples = played();
    const std::span<const float> keyName = firstUtterance(samples);
    ASSERT_FALSE(keyName.empty()) << "nothing was heard";

    // The two short words: each one stretch of sound, the only long silence between them.
    std::size_t secondStart = 0;
    std::size_t longest = 0;
    for (std::size_t at = pairFrom + 1, heardAt = 0; at < samples.size() && at < pairFrom + 2 * 48000; ++at) {
        if (std::fabs(samples[at]) >= test_support::HEARD_LEVEL) {
            if (heardAt != 0 && at - heardAt > longest) {
                longest = at - heardAt;
                secondStart = at;
            }
            heardAt = at;
        }
    }
    ASSERT_NE(secondStart, 0u) << "the two words were not heard";
    const double gapMs = static_cast<double>(longest) / SAMPLES_PER_MS;
    EXPECT_GE(gapMs, 150.0) << "the key's name ran into the question";
    EXPECT_LE(gapMs, 250.0);

    const auto afterCut = test_support::findUtterance(samples, keyName, secondStart);
    ASSERT_TRUE(afterCut.has_value()) << "the key's name after the cut was not heard";
    EXPECT_LT(static_cast<double>(test_support::silenceBefore(samples, *afterCut)) / SAMPLES_PER_MS, 60.0)
        << "a key's cut is followed by no pause";
}

TEST_F(RealMachineLesson, ALockSwitchIsSpokenAtOnceAndCutsWhatWasBeingSaid) {
    if (const std::string reason = open(); !reason.empty()) {
        GTEST_SKIP() << reason;
    }
    // The lock's name said alone first, to be found again after the switch.
    const std::string kanaOn(lockSwitchSpoken(platform::SHIFT_STATUS_KANA, true));
    hardware->speech->speak(kanaOn);
    waitUntilHeard();
    std::this_thread::sleep_for(300ms);
    const std::size_t longTextFrom = samplesSoFar();
    {
        // The program's own announcer of locks, speaking through the program's voice.
        platform::Machine machine = hardware->machine();
        vdm programVoice(machine.speech);
        voice = &programVoice;
        Console console(machine.keys, &machine.events);
        Panels panels(console);
        KeyNameTable names;
        KeyAnnouncer announcer(machine.keys, panels, names);
        LockAnnouncer locks(announcer);
        machine.keys.setLockListener(&locks);

        std::atomic<Clock::rep> firstSample{0};
        builtIn->engine().setFirstSampleObserver(
            [&] { firstSample = Clock::now().time_since_epoch().count(); });
        say(LONG_TEXT);
        std::this_thread::sleep_for(700ms);
        firstSample = 0;
        const auto pressed = Clock::now();
        pushKey(SDL_SCANCODE_SCROLLLOCK, true);
        while (firstSample.load() == 0 && Clock::now() - pressed < 2s) {
            machine.keys.hasKey();
            std::this_thread::sleep_for(100us);
        }
        pushKey(SDL_SCANCODE_SCROLLLOCK, false);
        ASSERT_NE(firstSample.load(), 0) << "nothing was said for the lock";
        const auto latency = Clock::time_point(Clock::duration(firstSample.load())) - pressed;
        // As fast as a key's own name: the voice's first sample is ready within a few milliseconds.
        EXPECT_LT(latency, 40ms);
        EXPECT_TRUE((machine.keys.shiftStatus() & platform::SHIFT_STATUS_KANA) != 0);
        waitUntilHeard();
        machine.keys.setLockListener(nullptr);
        voice = nullptr;
    }
    const std::vector<float> samples = played();

    const std::span<const float> lockName = firstUtterance(samples);
    ASSERT_FALSE(lockName.empty()) << "nothing was heard";
    const auto heard = test_support::findUtterance(samples, lockName, longTextFrom);
    ASSERT_TRUE(heard.has_value()) << "the lock's name was not heard after the switch";
    // It cut the long text, which had been heard for a while, and followed at once.
    EXPECT_GT(*heard, longTextFrom + static_cast<std::size_t>(500 * SAMPLES_PER_MS));
    EXPECT_LT(static_cast<double>(test_support::silenceBefore(samples, *heard)) / SAMPLES_PER_MS, 60.0);
}

}  // namespace
