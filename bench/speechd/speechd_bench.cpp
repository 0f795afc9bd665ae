// Speech through a real speech-dispatcher of the benchmark's own (its paced output module
// speaks 40 ms a character and logs what it spoke whole):
// - speechd-prompts-heard-whole: of a burst of five prompts given between two keys, how many
//   are heard whole; beside it the same burst sent the way libspeechd's spd_say sends text
//   (text priority), which is how the program spoke before.
// - speechd-stall-recovery-ms: the server stops answering (SIGSTOP) while a prompt sounds and
//   a key is pressed at that moment: the time until that key's name has been handed to the
//   built-in voice (median of 3). speechd-death-recovery-ms: the same with the server killed.
// - speechd-stall-key-call-max-ms: the longest the program's thread spent in any speech call
//   (the key's cancel, the name's speak) during those runs: how long keys wait.

#include <fcntl.h>
#include <libspeechd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_figures.h"
#include "devices/voice/espeak_synthesizer.h"
#include "devices/voice/speech_dispatcher_driver.h"
#include "platform/sjis.h"
#include "reading/espeak_ng_spelling.h"
#include "reading/reading_converter.h"
#include "tests/support/private_speech_dispatcher.h"
#include "tests/support/program_texts.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int MS_PER_CHARACTER = 40;
constexpr int RECOVERY_RUNS = 3;
const std::vector<std::string> BURST{"チャレンジ ダヨ", "アナタノ レベルワ イチ", "ホームポジション",
                                     "サア ガンバロー", "エフ"};

using bench::median;
using bench::milliseconds;

/// How many of the prompts the module spoke whole, in the order given.
int heardWholeInOrder(const PrivateSpeechDispatcher& server, const std::vector<std::string>& prompts) {
    int heard = 0;
    std::size_t next = 0;
    for (const auto& line : server.moduleLog()) {
        for (std::size_t i = next; i < prompts.size(); ++i) {
            if (line == "whole " + prompts[i]) {
                ++heard;
                next = i + 1;
                break;
            }
        }
    }
    return heard;
}

/// Stands for the built-in voice: notes when a text arrives.
class HandOverClock final : public platform::CancellableSpeechDriver {
  public:
    bool detect() override { return true; }
    std::uint8_t queryMode(std::uint8_t) override { return 0; }
    void setMode(std::uint8_t, std::uint8_t) override {}
    void speak(std::string_view sjisText) override {
        const std::lock_guard lock(mutex_);
        texts_.push_back(platform::sjisToUtf8(sjisText));
        arrived_.notify_all();
    }
    void cancel() override {}
    bool allHeard() override { return true; }
    bool waitFor(const std::string& text, Clock::duration timeout) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(
            lock, timeout, [&] { return std::find(texts_.begin(), texts_.end(), text) != texts_.end(); });
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> texts_;
};

struct Driven {
    std::unique_ptr<platform::SpeechDispatcherDriver> driver;
    HandOverClock* builtin = nullptr;
};

Driven connect(const PrivateSpeechDispatcher& server) {
    Driven driven;
    std::unique_ptr<reading::ReadingConverter> noConverter;
    driven.driver = platform::SpeechDispatcherDriver::connect(
        platform::SsipAddress::local(server.socketPath()), noConverter, {},
        [&driven](std::unique_ptr<reading::ReadingConverter>) {
            auto voice = std::make_unique<HandOverClock>();
            driven.builtin = voice.get();
            return voice;
        });
    return driven;
}

bool waitUntilAllHeard(platform::SpeechDispatcherDriver& driver, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!driver.allHeard()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::string burstThroughTheDriver() {
    PrivateSpeechDispatcher server(MS_PER_CHARACTER);
    if (!server.failure().empty()) {
        return "n/a (" + server.failure() + ")";
    }
    Driven driven = connect(server);
    if (driven.driver == nullptr) {
        return "n/a (the server takes no connection)";
    }
    for (const auto& prompt : BURST) {
        driven.driver->speak(platform::utf8ToSjis(prompt).value());
    }
    if (!waitUntilAllHeard(*driven.driver, 20s)) {
        return "n/a (the burst was not over within 20 s)";
    }
    return std::to_string(heardWholeInOrder(server, BURST));
}

std::string burstAtTextPriority() {
    PrivateSpeechDispatcher server(MS_PER_CHARACTER);
    if (!server.failure().empty()) {
        return "n/a (" + server.failure() + ")";
    }
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + server.socketPath()).c_str(), 1);
    char* error = nullptr;
    SPDConnection* connection =
        spd_open2("ravik-bench", "speech", nullptr, SPD_MODE_THREADED, nullptr, 0, &error);
    std::free(error);
    unsetenv("SPEECHD_ADDRESS");
    if (connection == nullptr) {
        return "n/a (libspeechd could not connect)";
    }
    std::size_t characters = 0;
    for (const auto& prompt : BURST) {
        spd_say(connection, SPD_TEXT, prompt.c_str());
        characters += prompt.size() / 3;
    }
    // Long enough for all of them one after another, had they been queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(characters * MS_PER_CHARACTER + 1000));
    spd_close(connection);
    return std::to_string(heardWholeInOrder(server, BURST));
}

struct Recovery {
    std::vector<double> recoveryMs;
    double longestCallMs = 0;
    std::string failure;
};

Recovery recoveries(bool kill) {
    Recovery result;
    for (int run = 0; run < RECOVERY_RUNS; ++run) {
        PrivateSpeechDispatcher server(MS_PER_CHARACTER);
        if (!server.failure().empty()) {
            result.failure = server.failure();
            return result;
        }
        Driven driven = connect(server);
        if (driven.driver == nullptr) {
            result.failure = "the server takes no connection";
            return result;
        }
        const std::string prompt = "キーヲ オシテ クダサイ ネ";
        driven.driver->speak(platform::utf8ToSjis(prompt).value());
        if (!server.waitForModuleLine("start " + prompt, 5000ms)) {
            result.failure = "the prompt never started";
            return result;
        }
        if (kill) {
            server.killServer();
        } else {
            server.stop();
        }
        const auto stalledAt = Clock::now();
        const auto before = Clock::now();
        driven.driver->cancel();
        const auto between = Clock::now();
        driven.driver->speak(platform::utf8ToSjis("エフ").value());
        const auto after = Clock::now();
        result.longestCallMs =
            std::max({result.longestCallMs, milliseconds(between - before), milliseconds(after - between)});
        const auto deadline = Clock::now() + 5s;
        while (driven.builtin == nullptr && Clock::now() < deadline) {
            std::this_thread::sleep_for(100us);
        }
        if (driven.builtin == nullptr || !driven.builtin->waitFor("エフ", 5s)) {
            result.failure = "the built-in voice never took over";
            return result;
        }
        result.recoveryMs.push_back(milliseconds(Clock::now() - stalledAt));
    }
    return result;
}

void printRecovery(const char* name, const Recovery& recovery) {
    if (!recovery.failure.empty()) {
        std::printf("%s: n/a (%s)\n", name, recovery.failure.c_str());
    } else {
        std::printf("%s: %.1f\n", name, median(recovery.recoveryMs));
    }
}

}  // namespace

/// speechd-espeak-texts-right: every text the program says, given to a real speech-dispatcher
/// with its espeak-ng module through the driver; of the texts the server reports having said,
/// how many espeak-ng's phonemes for the module's input (the SSML of the text sent) say as
/// Japanese is said. speechd-espeak-texts: how many texts there are; -unspelt: how many the
/// module would say right given the readings as they are.
void espeakModuleTexts() {
    PrivateSpeechDispatcher server(0, PrivateSpeechDispatcher::Module::EspeakNg);
    auto synthesizer = platform::EspeakSynthesizer::create();
    std::unique_ptr<reading::ReadingConverter> converter = reading::loadShippedConverter();
    if (!server.failure().empty() || synthesizer == nullptr || converter == nullptr) {
        std::printf("speechd-espeak-texts-right: n/a (%s)\n", server.failure().empty()
                                                                  ? "no espeak-ng voice or MeCab dictionary"
                                                                  : server.failure().c_str());
        return;
    }
    platform::SpeechDispatcherOptions options;
    options.answerLimit = std::chrono::seconds(5);
    auto driver = platform::SpeechDispatcherDriver::connect(platform::SsipAddress::local(server.socketPath()),
                                                            converter, options, nullptr);
    if (driver == nullptr) {
        std::printf("speechd-espeak-texts-right: n/a (no connection)\n");
        return;
    }
    std::mutex mutex;
    std::vector<std::string> said;
    driver->setObserver([&](platform::SpeechdReport what, const std::string& text) {
        if (what == platform::SpeechdReport::End) {
            const std::lock_guard lock(mutex);
            said.push_back(text);
        }
    });
    const auto texts = test_support::programTexts(RAVIK_SOURCE_DIR);
    for (const std::string& text : texts) {
        const std::size_t saidBefore = [&] {
            const std::lock_guard lock(mutex);
            return said.size();
        }();
        driver->speak(platform::utf8ToSjis(text).value_or(text));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!driver->allHeard() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::lock_guard lock(mutex);
        if (said.size() == saidBefore) {
            std::fprintf(stderr, "ravik-bench-speechd: the server never reported this text said: \"%s\"\n",
                         text.c_str());
        }
    }
    driver.reset();
    std::size_t right = 0;
    for (const std::string& text : said) {
        const std::string phonemes = synthesizer->ssmlPhonemes(reading::espeakNgModuleInput(text));
        if (reading::mispronunciation(phonemes).empty()) {
            ++right;
        } else {
            std::fprintf(stderr, "ravik-bench-speechd: the espeak-ng module says %s as %s\n", text.c_str(),
                         phonemes.c_str());
        }
    }
    // Beside it, the same texts as read, unspelt: what the module said before.
    std::size_t rightUnspelt = 0;
    if (auto reader = reading::loadShippedConverter()) {
        for (const std::string& text : texts) {
            const std::string input = reading::espeakNgModuleInput(reader->toKana(text));
            rightUnspelt += reading::mispronunciation(synthesizer->ssmlPhonemes(input)).empty() ? 1 : 0;
        }
    }
    std::printf(
        "speechd-espeak-texts: %zu\nspeechd-espeak-texts-said: %zu\nspeechd-espeak-texts-right: %zu\n"
        "speechd-espeak-texts-right-unspelt: %zu\n",
        texts.size(), said.size(), right, rightUnspelt);
}

int main() {
    espeakModuleTexts();
    std::printf("speechd-prompts-heard-whole: %s\n", burstThroughTheDriver().c_str());
    std::printf("speechd-prompts-heard-whole-spd-say-text-priority: %s\n", burstAtTextPriority().c_str());
    // The driver's one line on standard error for each failure it survives is expected here.
    std::fflush(stderr);
    const int savedStderr = dup(STDERR_FILENO);
    if (const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC); devNull >= 0) {
        dup2(devNull, STDERR_FILENO);
        close(devNull);
    }
    const Recovery stalled = recoveries(false);
    const Recovery killed = recoveries(true);
    std::fflush(stderr);
    if (savedStderr >= 0) {
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);
    }
    printRecovery("speechd-stall-recovery-ms", stalled);
    printRecovery("speechd-death-recovery-ms", killed);
    if (stalled.failure.empty() && killed.failure.empty()) {
        std::printf("speechd-stall-key-call-max-ms: %.3f\n",
                    std::max(stalled.longestCallMs, killed.longestCallMs));
    } else {
        std::printf("speechd-stall-key-call-max-ms: n/a (no recovery measured)\n");
    }
    return 0;
}
