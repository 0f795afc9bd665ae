// The embedded engine's queue, cut and silence trimming, with a scripted voice in place of
// espeak-ng: each text is a level and a length, so what reaches the audio source shows which
// utterance it came from.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "devices/voice/embedded_speech_driver.h"
#include "devices/voice/embedded_speech_engine.h"
#include "devices/voice/speech_queue.h"
#include "platform/audio_output.h"
#include "tests/support/recording_diagnostics.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t BLOCK = 480;  // 10 ms at the output rate
// At 480 samples to 10 ms this is 2 ms. The expected runs list it after every audible utterance,
// so trimming that also ate the end of an utterance would fail these tests.
constexpr std::size_t TRAILING_SILENCE = 96;

/// Texts are "<level> <samples>", optionally with a leading silence: "<level> <samples> <silence>".
/// The level "endless" speaks level 1000 until told to stop.
class ScriptedVoice final : public platform::SampleVoice {
  public:
    // Keeps a reference only, so the counter must outlive the voice and whatever engine or driver
    // owns it.
    explicit ScriptedVoice(std::atomic<int>& endlessBlocks) : endlessBlocks_(endlessBlocks) {}
    int sampleRateHz() const override { return platform::AUDIO_SAMPLE_RATE; }
    void render(std::string_view text, const SampleSink& sink) override {
        if (text == "endless") {
            const std::vector<std::int16_t> block(BLOCK, 1000);
            // The sink's answer is the only way out of this loop. A block is counted after the
            // sink has accepted it, so a count of 3 means three blocks got through.
            while (sink(block)) {
                ++endlessBlocks_;
                // Paces the voice at 10 ms of sound per millisecond or slower, which leaves other
                // threads time to act between blocks.
                std::this_thread::sleep_for(1ms);
            }
            return;
        }
        int level = 0;
        std::size_t count = 0;
        std::size_t silence = 0;
        // Fields missing from the text keep their zeros: "1000 960" sets level and count and
        // leaves silence at 0. The copy into a string supplies the terminating zero that sscanf
        // needs and a string_view does not promise.
        std::sscanf(std::string(text).c_str(), "%d %zu %zu", &level, &count, &silence);
        std::vector<std::int16_t> samples(silence, 0);
        samples.insert(samples.end(), count, static_cast<std::int16_t>(level));
        // A voice ends on silence, as espeak-ng's does.
        samples.insert(samples.end(), TRAILING_SILENCE, 0);
        for (std::size_t at = 0; at < samples.size(); at += BLOCK) {
            // The last block may be short: "1000 960" makes 1056 samples with the trailing
            // silence, handed over as 480, 480 and 96.
            const std::size_t n = std::min(BLOCK, samples.size() - at);
            // A refusal means the utterance was cut, so the rest is dropped.
            if (!sink(std::span<const std::int16_t>(samples).subspan(at, n))) {
                return;
            }
        }
    }

  private:
    std::atomic<int>& endlessBlocks_;
};

class EngineQueue : public testing::Test {
  protected:
    void SetUp() override {
        engine = platform::EmbeddedSpeechEngine::create(diagnostics,
                                                        std::make_unique<ScriptedVoice>(endlessBlocks));
        ASSERT_NE(engine, nullptr);
    }
    /// Everything in the audio source now, as 16-bit levels.
    std::vector<int> drain() {
        std::vector<int> levels;
        std::vector<float> block(BLOCK);
        while (engine->audio().pendingSamples() > 0) {
            std::fill(block.begin(), block.end(), 0.0f);
            const std::size_t n = std::min(BLOCK, engine->audio().pendingSamples());
            engine->audio().mixInto(std::span<float>(block).first(n));
            for (std::size_t i = 0; i < n; ++i) {
                levels.push_back(static_cast<int>(std::lround(block[i] * 32768.0f)));
            }
        }
        return levels;
    }
    /// The levels in order of appearance with the number of samples of each.
    static std::vector<std::pair<int, std::size_t>> runs(const std::vector<int>& levels) {
        std::vector<std::pair<int, std::size_t>> result;
        for (const int level : levels) {
            if (result.empty() || result.back().first != level) {
                result.emplace_back(level, 0);
            }
            ++result.back().second;
        }
        return result;
    }

    std::atomic<int> endlessBlocks{0};
    test_support::RecordingDiagnostics diagnostics;
    std::unique_ptr<platform::EmbeddedSpeechEngine> engine;
};

TEST_F(EngineQueue, SpeaksUtterancesInTheOrderGiven) {
    engine->speak("1000 960", platform::TextEncoding::Utf8);
    engine->speak("2000 480", platform::TextEncoding::Utf8);
    engine->speak("3000 1440", platform::TextEncoding::Utf8);
    engine->waitUntilRendered();
    // Each utterance apart from the one before by the voice's pause; the last ends on its own
    // trailing silence.
    constexpr std::size_t APART = TRAILING_SILENCE + platform::EmbeddedSpeechEngine::UTTERANCE_GAP_SAMPLES;
    const std::vector<std::pair<int, std::size_t>> expected{{1000, 960}, {0, APART},   {2000, 480},
                                                            {0, APART},  {3000, 1440}, {0, TRAILING_SILENCE}};
    EXPECT_EQ(runs(drain()), expected);
}

TEST_F(EngineQueue, SilenceAlreadyHeardCountsTowardsThePauseAndACutLeavesNone) {
    constexpr std::size_t GAP = platform::EmbeddedSpeechEngine::UTTERANCE_GAP_SAMPLES;
    // The output played the first utterance and then 100 ms of silence of its own.
    engine->speak("1000 960", platform::TextEncoding::Utf8);
    engine->waitUntilRendered();
    drain();
    std::vector<float> quiet(4800, 0.0f);
    engine->audio().mixInto(quiet);
    engine->speak("2000 480", platform::TextEncoding::Utf8);
    engine->waitUntilRendered();
    EXPECT_EQ(runs(drain()), (std::vector<std::pair<int, std::size_t>>{
                                 {0, GAP - 4800}, {2000, 480}, {0, TRAILING_SILENCE}}));
    // Longer than the pause already: at once.
    std::vector<float> longQuiet(GAP, 0.0f);
    engine->audio().mixInto(longQuiet);
    engine->speak("3000 480", platform::TextEncoding::Utf8);
    engine->waitUntilRendered();
    EXPECT_EQ(runs(drain()), (std::vector<std::pair<int, std::size_t>>{{3000, 480}, {0, TRAILING_SILENCE}}));
    // After a cut (a key), what follows starts at once, though the cut speech was still sounding.
    engine->speak("endless", platform::TextEncoding::Utf8);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (engine->audio().pendingSamples() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    engine->cancel();
    engine->speak("4000 480", platform::TextEncoding::Utf8);
    engine->waitUntilRendered();
    EXPECT_EQ(runs(drain()), (std::vector<std::pair<int, std::size_t>>{{4000, 480}, {0, TRAILING_SILENCE}}));
}

TEST_F(EngineQueue, CutsLeadingSilenceSoSpeechStartsAtItsFirstAudibleSample) {
    // The 2000 zeros fill four blocks of 480 and 80 samples of the fifth, so the trimming has to
    // work across blocks and also inside one.
    engine->speak("5000 480 2000", platform::TextEncoding::Utf8);
    engine->speak("0 480", platform::TextEncoding::Utf8);  // silent throughout: nothing at all
    engine->waitUntilRendered();
    const std::vector<std::pair<int, std::size_t>> expected{{5000, 480}, {0, TRAILING_SILENCE}};
    EXPECT_EQ(runs(drain()), expected);
}

TEST_F(EngineQueue, AnUtteranceReachesTheOutputOnlyWithAWholeBlockOfItsOpening) {
    // The voice gives 10 ms at a time, a millisecond apart; a device that takes its block the
    // moment the first samples are there must find a whole block of them, not 10 ms and a gap.
    std::vector<float> firstBlock(platform::EmbeddedSpeechEngine::OPENING_SAMPLES);
    // Started before speak so that it is already polling when the first samples arrive. It spins
    // without sleeping, because a pause would give the voice time to fill a gap and hide it.
    std::thread device([&] {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (engine->audio().pendingSamples() == 0 && std::chrono::steady_clock::now() < deadline) {
        }
        // If the deadline passed with nothing pending, the block keeps its initial zeros and the
        // check below fails instead of the test hanging.
        engine->audio().mixInto(firstBlock);
    });
    engine->speak("endless", platform::TextEncoding::Utf8);
    // Joining comes before the cut, which could otherwise empty the source before the block is
    // taken, and before firstBlock is read on this thread.
    device.join();
    engine->cancel();
    EXPECT_TRUE(std::all_of(firstBlock.begin(), firstBlock.end(), [](float s) { return s > 0.0f; }))
        << "the first block taken had a gap after the first samples";
}

TEST_F(EngineQueue, CancelCutsWhatIsSoundingAndDropsWhatIsQueued) {
    engine->speak("endless", platform::TextEncoding::Utf8);
    engine->speak("2000 480", platform::TextEncoding::Utf8);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    // Waits until the first utterance is known to be under way, so the cut hits one utterance in
    // progress and one still in the queue.
    while (endlessBlocks < 3 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_GE(endlessBlocks, 3) << "the first utterance never started";
    engine->cancel();
    engine->speak("3000 960", platform::TextEncoding::Utf8);
    engine->waitUntilRendered();
    // Neither level 1000 nor level 2000 may appear: the first would be sound left from before the
    // cut, the second a queued utterance that survived it.
    const std::vector<std::pair<int, std::size_t>> expected{{3000, 960}, {0, TRAILING_SILENCE}};
    EXPECT_EQ(runs(drain()), expected) << "only the utterance after the cut is heard";
}

TEST_F(EngineQueue, SpeakReturnsWhileTheUtteranceIsStillSounding) {
    // An utterance that never ends on its own: a speak that waited for it would never return.
    engine->speak("endless", platform::TextEncoding::Utf8);
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (endlessBlocks < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GE(endlessBlocks, 1) << "the worker never started the utterance";
    // The voice leaves its loop only when the sink refuses a block, so the utterance is cut before
    // the fixture is torn down.
    engine->cancel();
}

// Keeps the addresses of attached sources without owning them, so a test can compare them and see
// when they go.
class RecordingOutput final : public platform::AudioOutput {
  public:
    bool isOpen() const override { return true; }
    void addSource(platform::AudioSource& source) override { attached.push_back(&source); }
    void removeSource(platform::AudioSource& source) override { std::erase(attached, &source); }
    std::vector<platform::AudioSource*> attached;
};

TEST(EmbeddedSpeechDriver, AttachesItsSamplesWhileAliveAndKeepsModesAsState) {
    std::atomic<int> blocks{0};
    RecordingOutput output;
    test_support::RecordingDiagnostics diagnostics;
    {
        platform::EmbeddedSpeechDriver driver(
            output,
            platform::EmbeddedSpeechEngine::create(diagnostics, std::make_unique<ScriptedVoice>(blocks)));
        ASSERT_EQ(output.attached.size(), 1u);
        EXPECT_EQ(output.attached[0], &driver.engine().audio());
        EXPECT_TRUE(driver.detect());
        EXPECT_EQ(driver.queryMode(1), 0);
        EXPECT_EQ(driver.queryMode(2), 0);
        driver.setMode(1, 1);
        driver.setMode(2, 0x80);
        EXPECT_EQ(driver.queryMode(1), 1);
        EXPECT_EQ(driver.queryMode(2), 0x80);
        // Shift JIS in: "1000 480" is ASCII, the same in both encodings.
        driver.speak("1000 480");
        driver.engine().waitUntilRendered();
        EXPECT_EQ(driver.engine().audio().pendingSamples(), 480u + TRAILING_SILENCE);
    }
    EXPECT_TRUE(output.attached.empty());
}

}  // namespace

namespace {

TEST(SpeechAudioSource, ACutFreesTheWholeRingEvenWhenTheOutputIsNotPulling) {
    platform::SpeechAudioSource source;
    const std::size_t capacity = platform::SpeechAudioSource::CAPACITY_SECONDS * platform::AUDIO_SAMPLE_RATE;
    const std::vector<float> full(capacity, 0.25f);
    EXPECT_EQ(source.write(full, source.generation()), capacity);
    EXPECT_EQ(source.write(full, source.generation()), 0u) << "a full ring takes nothing more";

    // Taken before the cut to stand for a writer that began its utterance earlier and has not
    // noticed the cut.
    const std::uint64_t before = source.generation();
    source.cut();
    EXPECT_EQ(source.pendingSamples(), 0u);
    // The ring is empty at this point, so the refusal can only come from the old generation, not
    // from lack of room.
    EXPECT_EQ(source.write(full, before), 0u) << "writes for an utterance from before the cut are refused";
    const std::vector<float> next(BLOCK, 0.5f);
    EXPECT_EQ(source.write(next, source.generation()), BLOCK);

    // Twice as long as what was written, to show both the new samples and what follows them. The
    // 0.5 differs from the earlier 0.25, so old contents would be noticed.
    std::vector<float> out(2 * BLOCK, 0.0f);
    source.mixInto(out);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[BLOCK - 1], 0.5f);
    EXPECT_EQ(out[BLOCK], 0.0f) << "after the last sample the source adds nothing";
}

}  // namespace

namespace {

/// Throws on the text "bad", as a failed conversion would, and records the rest.
class ThrowingSink final : public platform::UtteranceSink {
  public:
    // The stop callback is ignored, since each text is handled at once.
    void utter(const std::string& text, const std::function<bool()>&) override {
        if (text == "bad") {
            throw std::runtime_error("iconv: invalid sequence");
        }
        spoken.push_back(text);
    }
    void cutOff() override {}
    std::vector<std::string> spoken;
};

TEST(SpeechQueue, AnUtteranceThatThrowsIsReportedOnceAndTheOnesAfterItAreSpoken) {
    ThrowingSink sink;
    test_support::RecordingDiagnostics diagnostics;
    {
        platform::SpeechQueue queue(sink, diagnostics);
        for (const char* text : {"one", "bad", "two", "bad", "three"}) {
            queue.push(text, platform::TextEncoding::Utf8);
        }
        queue.waitUntilIdle();
        EXPECT_TRUE(queue.idle());
    }
    EXPECT_EQ(sink.spoken, (std::vector<std::string>{"one", "two", "three"}));
    // Told from the worker thread, once, through the route it was given.
    EXPECT_EQ(diagnostics.lines(),
              std::vector<std::string>{"an utterance could not be spoken: iconv: invalid sequence"});
}

}  // namespace
