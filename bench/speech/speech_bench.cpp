// Speech timings: how long speak takes to return, how soon a key's name is ready to be heard
// with the embedded engine, how long the engine takes to load, and, in the same run, how soon
// the peers a user would otherwise have (the espeak-ng command, speech-dispatcher through
// spd-say) produce their first audible sample for the same kana.

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "platform/sjis.h"
#include "platform/speech/embedded_speech_driver.h"
#include "platform/speech/espeak_kana_voice.h"
#include "platform/speech/utterance_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int RETURN_RUNS = 500;
constexpr int FIRST_SAMPLE_RUNS = 100;
constexpr int PEER_RUNS = 15;
constexpr auto PEER_TIMEOUT = 5s;

// Key names as the key-name table holds them, and a one-character fallback.
const std::vector<std::string> KEY_NAMES = {"ｴｽｹｰﾌﾟ", "ﾘﾀｰﾝ", "ｴﾌ1", "ﾌﾞｲｴﾌ2", "a", "ｽﾍﾟｰｽ"};

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

bool audible(std::int16_t sample) {
    return std::abs(sample) >= platform::AUDIBLE_THRESHOLD;
}

/// The espeak-ng command writing WAV to standard output: time to its first audible sample.
std::optional<double> espeakCommandFirstSample(const std::string& kana) {
    const Clock::time_point start = Clock::now();
    ChildProcess child({"espeak-ng", "-v", "ja", "--stdout", kana}, true);
    if (!child.running()) {
        return std::nullopt;
    }
    constexpr std::size_t WAV_HEADER_BYTES = 44;
    std::size_t received = 0;
    std::vector<unsigned char> pending;
    unsigned char buffer[4096];
    while (Clock::now() - start < PEER_TIMEOUT) {
        const ssize_t n = read(child.outputFd(), buffer, sizeof buffer);
        if (n <= 0) {
            return std::nullopt;
        }
        for (ssize_t i = 0; i < n; ++i, ++received) {
            if (received < WAV_HEADER_BYTES) {
                continue;
            }
            pending.push_back(buffer[i]);
            if (pending.size() == 2) {
                const auto sample = static_cast<std::int16_t>(pending[0] | (pending[1] << 8));
                pending.clear();
                if (audible(sample)) {
                    return milliseconds(Clock::now() - start);
                }
            }
        }
    }
    return std::nullopt;
}

/// A speech-dispatcher of the benchmark's own: its own socket and configuration, espeak-ng as
/// the module, and ALSA output into a raw file instead of a sound card.
class PrivateSpeechDispatcher {
  public:
    PrivateSpeechDispatcher() {
        char pattern[] = "/tmp/ravik-bench-spd-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            reason_ = "no temporary folder";
            return;
        }
        dir_ = pattern;
        std::filesystem::create_directories(dir_ / "conf" / "modules");
        std::filesystem::create_directories(dir_ / "log");
        std::ofstream(dir_ / "conf" / "speechd.conf")
            << "LogLevel 1\nLogDir \"" << (dir_ / "log").string() << "\"\nAudioOutputMethod \"alsa\"\n"
            << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\nDefaultModule espeak-ng\n"
            << "DefaultLanguage \"ja\"\n";
        std::ofstream(dir_ / "conf" / "modules" / "espeak-ng.conf") << "\n";
        std::ofstream(dir_ / "asoundrc") << "pcm.!default { type file slave.pcm \"null\" file \""
                                         << output().string() << "\" format \"raw\" }\n";
        environment_ = {"ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:" + (dir_ / "asoundrc").string(),
                        "SPEECHD_ADDRESS=unix_socket:" + socket().string()};
        if (!std::filesystem::exists("/usr/share/alsa/alsa.conf")) {
            reason_ = "no ALSA configuration to send the output to a file";
            return;
        }
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S",
                                     socket().string(), "-C", (dir_ / "conf").string(), "-P",
                                     (dir_ / "pid").string()},
            false, environment_);
        if (!server_->running()) {
            reason_ = "speech-dispatcher cannot be started";
            return;
        }
        const Clock::time_point start = Clock::now();
        while (!std::filesystem::exists(socket()) && Clock::now() - start < PEER_TIMEOUT) {
            std::this_thread::sleep_for(10ms);
        }
        if (!std::filesystem::exists(socket())) {
            reason_ = "speech-dispatcher did not open its socket";
        }
    }
    ~PrivateSpeechDispatcher() {
        server_.reset();
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    const std::string& failure() const { return reason_; }

    /// spd-say with the kana: time to the first audible sample in the output file.
    std::optional<double> firstSample(const std::string& kana) {
        std::error_code error;
        const auto startSize =
            std::filesystem::exists(output()) ? std::filesystem::file_size(output(), error) : 0;
        std::size_t offset = static_cast<std::size_t>(startSize) & ~std::size_t{1};
        const Clock::time_point start = Clock::now();
        ChildProcess say({"spd-say", "-l", "ja", kana}, false, environment_);
        if (!say.running()) {
            reason_ = "spd-say cannot be started";
            return std::nullopt;
        }
        std::optional<double> result;
        while (!result && Clock::now() - start < PEER_TIMEOUT) {
            std::ifstream in(output(), std::ios::binary);
            in.seekg(static_cast<std::streamoff>(offset));
            char pair[2];
            while (in.read(pair, 2)) {
                offset += 2;
                const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(pair[0]) |
                                                              (static_cast<unsigned char>(pair[1]) << 8));
                if (audible(sample)) {
                    result = milliseconds(Clock::now() - start);
                    break;
                }
            }
            if (!result) {
                std::this_thread::sleep_for(200us);
            }
        }
        say.wait();
        // Let the rest of the utterance play out so the next one starts from silence.
        std::this_thread::sleep_for(1500ms);
        if (!result) {
            reason_ = "no audible output from speech-dispatcher within 5 s";
        }
        return result;
    }

  private:
    std::filesystem::path socket() const { return dir_ / "speechd.sock"; }
    std::filesystem::path output() const { return dir_ / "out.raw"; }

    std::filesystem::path dir_;
    std::vector<std::string> environment_;
    std::unique_ptr<ChildProcess> server_;
    std::string reason_;
};

}  // namespace

int main() {
    const Clock::time_point loadStart = Clock::now();
    auto voice = platform::EspeakKanaVoice::create();
    const double loadMs = milliseconds(Clock::now() - loadStart);
    if (voice == nullptr) {
        for (const char* name : {"speak-return-median-ms", "speech-first-sample-median-ms", "speech-load-ms",
                                 "espeak-cli-first-sample-median-ms", "spd-say-first-sample-median-ms"}) {
            std::printf("%s: n/a (espeak-ng's Japanese voice or the MeCab dictionary is missing)\n", name);
        }
        return 0;
    }
    std::vector<std::string> sjisNames;
    std::vector<std::string> kanaNames;
    for (const auto& name : KEY_NAMES) {
        sjisNames.push_back(platform::utf8ToSjis(name).value_or(name));
        kanaNames.push_back(voice->converter().toKana(name));
    }

    HeldOutput output;
    auto engine = platform::EmbeddedSpeechEngine::create(std::move(voice));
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
        while (firstSampleAt == 0 && Clock::now() - start < PEER_TIMEOUT) {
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
        std::printf("speech-first-sample-median-ms: n/a (the engine produced no audible sample)\n");
    } else {
        printMedian("speech-first-sample-median-ms", firstSampleMs);
    }
    std::printf("speech-load-ms: %.2f\n", loadMs);

    std::vector<double> espeakMs;
    for (int i = 0; i < PEER_RUNS; ++i) {
        if (const auto ms = espeakCommandFirstSample(kanaNames[i % kanaNames.size()])) {
            espeakMs.push_back(*ms);
        }
    }
    if (espeakMs.empty()) {
        std::printf(
            "espeak-cli-first-sample-median-ms: n/a (the espeak-ng command gave no audible output)\n");
    } else {
        printMedian("espeak-cli-first-sample-median-ms", espeakMs);
    }

    PrivateSpeechDispatcher dispatcher;
    std::vector<double> spdMs;
    if (dispatcher.failure().empty()) {
        dispatcher.firstSample(kanaNames[0]);  // starts the module; not counted
        for (int i = 0; i < PEER_RUNS / 3 && dispatcher.failure().empty(); ++i) {
            if (const auto ms = dispatcher.firstSample(kanaNames[i % kanaNames.size()])) {
                spdMs.push_back(*ms);
            }
        }
    }
    if (spdMs.empty()) {
        std::printf("spd-say-first-sample-median-ms: n/a (%s)\n",
                    dispatcher.failure().empty() ? "no measurement" : dispatcher.failure().c_str());
    } else {
        printMedian("spd-say-first-sample-median-ms", spdMs);
    }
    return 0;
}
