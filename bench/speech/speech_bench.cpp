// The embedded engine's own share of speech latency: how long speak takes to return, how soon
// a key's name has its first audible sample in the engine's output buffer (synthesis only; the
// wait for the device comes on top and is timed at the device, with the peers beside it, by
// ravik-bench-device), and how long the engine takes to load.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_figures.h"
#include "devices/voice/embedded_speech_driver.h"
#include "devices/voice/espeak_kana_voice.h"
#include "devices/voice/utterance_renderer.h"
#include "platform/sjis.h"
#include "platform/stderr_diagnostics.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int RETURN_RUNS = 500;
constexpr int FIRST_SAMPLE_RUNS = 100;
constexpr auto TIMEOUT = 5s;

// Key names as the key-name table holds them, and a one-character fallback.
const std::vector<std::string> KEY_NAMES = {"ｴｽｹｰﾌﾟ", "ﾘﾀｰﾝ", "ｴﾌ1", "ﾌﾞｲｴﾌ2", "a", "ｽﾍﾟｰｽ"};

using bench::median;
using bench::milliseconds;

void printMedian(const char* name, const std::vector<double>& values) {
    std::printf("%s: %.5f\n", name, median(values));
}

/// An output that is open but never pulls: the samples stay in the source, where their arrival
/// is what is timed.
class HeldOutput final : public platform::AudioOutput {
  public:
    bool isOpen() const override { return true; }
    void addSource(platform::AudioSource&) override {}
    void removeSource(platform::AudioSource&) override {}
};

}  // namespace

int main() {
    const Clock::time_point loadStart = Clock::now();
    auto voice = platform::EspeakKanaVoice::create();
    const double loadMs = milliseconds(Clock::now() - loadStart);
    if (voice == nullptr) {
        for (const char* name :
             {"speak-return-median-ms", "speech-synthesis-first-sample-median-ms", "speech-load-ms"}) {
            std::printf("%s: n/a (espeak-ng's Japanese voice or the MeCab dictionary is missing)\n", name);
        }
        return 0;
    }
    std::vector<std::string> sjisNames;
    for (const auto& name : KEY_NAMES) {
        sjisNames.push_back(platform::utf8ToSjis(name).value_or(name));
    }

    HeldOutput output;
    platform::StderrDiagnostics diagnostics;
    auto engine = platform::EmbeddedSpeechEngine::create(diagnostics, std::move(voice));
    platform::EmbeddedSpeechDriver driver(output, std::move(engine));
    std::atomic<Clock::rep> firstSampleAt{0};
    driver.engine().setFirstSampleObserver(
        [&firstSampleAt] { firstSampleAt = Clock::now().time_since_epoch().count(); });

    std::vector<double> returnMs;
    for (int i = 0; i < RETURN_RUNS; ++i) {
        // As in the program, the worker is asleep waiting for work when speak is called.
        std::this_thread::sleep_for(500us);
        const Clock::time_point start = Clock::now();
        driver.speak(sjisNames[i % sjisNames.size()]);
        returnMs.push_back(milliseconds(Clock::now() - start));
        driver.cancel();
        driver.engine().waitUntilRendered();
    }

    std::vector<double> firstSampleMs;
    for (int i = 0; i < FIRST_SAMPLE_RUNS; ++i) {
        firstSampleAt = 0;
        const Clock::time_point start = Clock::now();
        driver.speak(sjisNames[i % sjisNames.size()]);
        while (firstSampleAt == 0 && Clock::now() - start < TIMEOUT) {
            std::this_thread::yield();
        }
        if (firstSampleAt != 0) {
            firstSampleMs.push_back(
                milliseconds(Clock::time_point(Clock::duration(firstSampleAt.load())) - start));
        }
        driver.cancel();
        driver.engine().waitUntilRendered();
    }

    printMedian("speak-return-median-ms", returnMs);
    if (firstSampleMs.empty()) {
        std::printf("speech-synthesis-first-sample-median-ms: n/a (the engine produced no audible sample)\n");
    } else {
        printMedian("speech-synthesis-first-sample-median-ms", firstSampleMs);
    }
    std::printf("speech-load-ms: %.2f\n", loadMs);
    return 0;
}
