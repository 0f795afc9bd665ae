// The pauses a learner hears between separate utterances of the built-in voice, at the device:
// the utterances of a level-1 alphabet lesson (the introduction, answers with their tick and the
// next question, the results), queued as the program queues them, through the real machine's
// voice and beeper into SDL's disk audio driver at about a sound card's pace. Each text is said
// alone first, which tells how long it sounds; in the lesson, where one utterance should end, the
// silence that follows up to the next audible sample (the tick counts as one) is the pause
// between them. No key cuts anything here.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/sjis.h"
#include "programs/ravik/real_machine.h"
#include "tests/support/raw_audio.h"
#include "tests/support/utterance_gaps.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double SAMPLES_PER_MS = platform::AUDIO_SAMPLE_RATE / 1000.0;

/// One step of the lesson: an utterance, the right answer's tick, or a wait until everything said
/// has been heard (where the program waits: for the introduction, for a key).
struct Step {
    enum Kind { SAY, TICK, HEARD, TUNE } kind;
    std::string text;  ///< UTF-8, for SAY
};

Step say(const char* text) {
    return {Step::SAY, text};
}
const Step TICK{Step::TICK, {}};
const Step HEARD{Step::HEARD, {}};
const Step TUNE{Step::TUNE, {}};

const std::vector<Step> LESSON = {
    say("ﾗﾋﾞｯｸ 1.11 ｻﾞﾇﾋﾟ"), say("さあ、挑戦するよ"), say("あなたのレベルは1だよ"), say("ホームポジション"),
    say("さあ頑張ろう"), say("ﾓｳｲﾁﾄﾞ ｷｸﾆﾊ ｺﾝﾄﾛｰﾙ ｵﾙﾄ ｽﾍﾟｰｽ"), HEARD, say("s"), HEARD,
    // Each right answer: its name, the tick, the next question.
    say("s"), TICK, say("a"), HEARD, say("a"), TICK, say("d"), HEARD, say("d"), TICK, say("f"), HEARD,
    say("f"), TICK, say("記録はどうかな"),
    say("出題数      4 誤答数      0 正解率    100 経過時間   9秒誤答制限    6 制限時間 150秒"), HEARD,
    say("ｺﾞｳｶｸ"), TUNE};

class Machine {
  public:
    explicit Machine(const std::filesystem::path& file) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // Blocks of 256 samples (5.3 ms) every 5 ms: about a sound card's pace.
        setenv("SDL_DISKAUDIODELAY", "5", 1);
        settings::Settings chosen;
        chosen.voice = settings::Voice::Builtin;
        auto opened = RealMachine::open(chosen);
        if (!opened) {
            failure = "the window cannot open: " + opened.failure().message;
            return;
        }
        hardware = std::move(opened).value();
        if (!hardware->audio.isOpen()) {
            failure = "SDL's disk audio driver cannot be opened";
        } else if (!hardware->speech->detect()) {
            failure = "espeak-ng's Japanese voice or the MeCab IPA dictionary is missing";
        }
    }
    void speak(const std::string& utf8) {
        hardware->speech->speak(platform::utf8ToSjis(utf8).value_or(utf8));
    }
    void waitUntilHeard() {
        const auto start = Clock::now();
        while (!hardware->speech->allHeard() && Clock::now() - start < 30s) {
            hardware->keys->hasKey();
            std::this_thread::sleep_for(1ms);
        }
    }
    void tone(std::uint16_t hz, std::uint16_t ms) {
        hardware->beeperDevice->toneOn(hz);
        hardware->beeperDevice->delayMs(ms);
        hardware->beeperDevice->toneOff();
    }

    std::unique_ptr<RealMachine> hardware;
    std::string failure;
};

}  // namespace

int main() {
    const auto file =
        std::filesystem::temp_directory_path() / ("ravik-bench-lesson-" + std::to_string(getpid()));
    std::vector<std::string> texts;
    for (const Step& step : LESSON) {
        if (step.kind == Step::SAY && std::find(texts.begin(), texts.end(), step.text) == texts.end()) {
            texts.push_back(step.text);
        }
    }
    {
        Machine machine(file);
        if (!machine.failure.empty()) {
            std::printf("utterance-gap-min-ms: n/a (%s)\n", machine.failure.c_str());
            return 0;
        }
        // Each text said alone first, apart from the next by silence.
        for (const std::string& text : texts) {
            machine.speak(text);
            machine.waitUntilHeard();
            std::this_thread::sleep_for(700ms);
        }
        for (const Step& step : LESSON) {
            switch (step.kind) {
                case Step::SAY:
                    machine.speak(step.text);
                    break;
                case Step::TICK:
                    machine.tone(176, 1);
                    break;
                case Step::HEARD:
                    machine.waitUntilHeard();
                    // A learner's moment before the next key.
                    std::this_thread::sleep_for(600ms);
                    break;
                case Step::TUNE:
                    machine.tone(280, 100);
                    break;
            }
        }
        machine.waitUntilHeard();
        std::this_thread::sleep_for(300ms);
    }
    const std::vector<float> samples = test_support::readFloats(file);
    if (std::getenv("RAVIK_BENCH_KEEP_RAW") == nullptr) {
        std::filesystem::remove(file);
    } else {
        std::fprintf(stderr, "kept %s\n", file.c_str());
    }

    // The references: the first runs of sound apart by more than 450 ms, one per text, in order;
    // each gives how long its text sounds, from its first audible sample to its last. (No text
    // pauses that long inside itself.)
    const auto heard = [&](std::size_t i) { return std::fabs(samples[i]) >= test_support::HEARD_LEVEL; };
    const auto quietRun = [&](std::size_t from, std::size_t limit) {
        std::size_t end = from;
        while (end < limit && !heard(end)) {
            ++end;
        }
        return end - from;
    };
    const auto longPause = static_cast<std::size_t>(450 * SAMPLES_PER_MS);
    std::map<std::string, std::size_t> lengths;
    std::size_t at = 0;
    for (const std::string& text : texts) {
        while (at < samples.size() && !heard(at)) {
            ++at;
        }
        const std::size_t start = at;
        std::size_t last = at;
        while (at < samples.size() && at - last < longPause) {
            if (heard(at)) {
                last = at;
            }
            ++at;
        }
        if (start >= samples.size()) {
            std::printf("utterance-gap-min-ms: n/a (the reference of %s was not heard)\n", text.c_str());
            return 0;
        }
        lengths[text] = last + 1 - start;
    }
    // The lesson: where an utterance queued in the same breath as the one before (no wait, no
    // tune between) should begin, the one before has just ended; the longest silence found
    // there, within 60 ms of that end, is the pause between them.
    const auto slack = static_cast<std::size_t>(60 * SAMPLES_PER_MS);
    const auto learnerPause = static_cast<std::size_t>(300 * SAMPLES_PER_MS);
    std::vector<double> gaps;
    std::size_t start = at;  // the lesson follows the references
    bool inBreath = false;
    std::size_t expectedEnd = 0;
    for (const Step& step : LESSON) {
        if (step.kind == Step::HEARD || step.kind == Step::TUNE) {
            inBreath = false;
            continue;
        }
        if (step.kind != Step::SAY) {
            continue;
        }
        if (!inBreath) {
            // The first after a wait: it starts at the first sound after the learner's pause.
            if (expectedEnd == 0) {
                start += quietRun(start, samples.size());  // the lesson's first sound
            } else {
                start = std::max(start, expectedEnd);
                while (start < samples.size() && quietRun(start, samples.size()) < learnerPause) {
                    ++start;
                }
                start += quietRun(start, samples.size());
            }
        } else {
            std::size_t longest = 0;
            std::size_t longestEnd = expectedEnd;
            for (std::size_t i = expectedEnd > slack ? expectedEnd - slack : 0;
                 i < std::min(samples.size(), expectedEnd + slack); ++i) {
                if (!heard(i) && (i == 0 || heard(i - 1))) {
                    const std::size_t quiet = quietRun(i, samples.size());
                    if (quiet > longest) {
                        longest = quiet;
                        longestEnd = i + quiet;
                    }
                }
            }
            gaps.push_back(static_cast<double>(longest) / SAMPLES_PER_MS);
            if (std::getenv("RAVIK_BENCH_KEEP_RAW") != nullptr) {
                std::fprintf(stderr, "before %s: %.1f ms (expected end %.1f ms)\n", step.text.c_str(),
                             gaps.back(), static_cast<double>(expectedEnd) / SAMPLES_PER_MS);
            }
            start = longestEnd;
        }
        if (start >= samples.size()) {
            std::printf("utterance-gap-min-ms: n/a (%s was not heard in the lesson)\n", step.text.c_str());
            return 0;
        }
        expectedEnd = start + lengths[step.text];
        inBreath = true;
    }
    std::sort(gaps.begin(), gaps.end());
    std::printf("utterance-gap-min-ms: %.1f\n", gaps.front());
    std::printf("utterance-gap-median-ms: %.1f\n", gaps[gaps.size() / 2]);
    std::printf("utterance-gap-max-ms: %.1f\n", gaps.back());
    std::printf("utterance-gaps-measured: %zu\n", gaps.size());
    return 0;
}
