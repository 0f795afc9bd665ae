// The speech-dispatcher driver against a real server that each test starts itself: every prompt
// heard whole and in order, a key cutting exactly what sounds and what waits, a cancel that
// lands just after a send, and a server that stops answering or dies handing what was not yet
// heard to the built-in voice while the program's own calls never wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/voice/espeak_kana_voice.h"
#include "devices/voice/espeak_synthesizer.h"
#include "devices/voice/speech_dispatcher_driver.h"
#include "devices/voice/speech_service.h"
#include "devices/voice/utterance_renderer.h"
#include "platform/sjis.h"
#include "reading/espeak_ng_spelling.h"
#include "reading/reading_converter.h"
#include "tests/support/private_speech_dispatcher.h"
#include "tests/support/recording_diagnostics.h"

namespace {

/// The longest a call of the program's thread into the driver may take: far below the server's
/// deadline, which a call that waited on the server would cost.
constexpr auto CALL_BOUND = std::chrono::milliseconds(50);

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using platform::SpeechdReport;

std::string sjis(const std::string& utf8) {
    return platform::utf8ToSjis(utf8).value();
}

/// Collects what happens, from whichever thread, and lets the test wait for it.
template <typename T>
class Record {
  public:
    void add(T item) {
        const std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
        changed_.notify_all();
    }
    std::vector<T> items() {
        const std::lock_guard lock(mutex_);
        return items_;
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        items_.clear();
    }
    /// Waits until the record holds an item equal to wanted; false on timeout.
    bool waitFor(const T& wanted, Clock::duration timeout = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(
            lock, timeout, [&] { return std::find(items_.begin(), items_.end(), wanted) != items_.end(); });
    }
    bool waitForCount(std::size_t count, Clock::duration timeout = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return items_.size() >= count; });
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> items_;
};

/// The built-in voice as the driver hands over to it: records the texts, in UTF-8.
class RecordingVoice final : public platform::CancellableSpeechDriver {
  public:
    explicit RecordingVoice(Record<std::string>& spoken) : spoken_(spoken) {}
    bool detect() override { return true; }
    std::uint8_t queryMode(std::uint8_t) override { return 0; }
    void setMode(std::uint8_t, std::uint8_t) override {}
    void speak(std::string_view sjisText) override { spoken_.add(platform::sjisToUtf8(sjisText)); }
    void cancel() override { spoken_.add("<cancel>"); }
    bool allHeard() override { return true; }

  private:
    Record<std::string>& spoken_;
};

using Report = std::pair<SpeechdReport, std::string>;

class SpeechDispatcher : public testing::Test {
  protected:
    // The paced module speaks 20 ms a character.
    explicit SpeechDispatcher(PrivateSpeechDispatcher::Module module = PrivateSpeechDispatcher::Module::Paced,
                              platform::SpeechDispatcherOptions options = patient())
        : module_(module), options_(options), server(std::make_unique<PrivateSpeechDispatcher>(20, module)) {}
    void SetUp() override {
        // A user's server has spoken before: its module's first text, which it may finish
        // even when cancelled at once, is not the one under test. speech-dispatcher 0.11's
        // espeak-ng module now and then wedges on that first text on a loaded machine (the
        // server answers, the text never ends, not even minutes later): that is the server's
        // fault, met before the test begins, so such a server is replaced. A working one says
        // the text in some 50 ms; the wedges come in bursts while the machine is loaded, so a
        // few servers are tried, the last one longest.
        constexpr int SERVERS = 5;
        for (int tried = 1;; ++tried) {
            if (!server->failure().empty()) {
                GTEST_SKIP() << "no real speech-dispatcher for this test: " << server->failure();
            }
            connect(options_);
            if (HasFatalFailure()) {
                return;
            }
            driver->speak(sjis("ア"));
            if (waitUntilAllHeard(tried == SERVERS ? 10s : 3s)) {
                break;
            }
            ASSERT_LT(tried, SERVERS) << SERVERS << " servers in a row never finished their first text";
            driver.reset();
            server = std::make_unique<PrivateSpeechDispatcher>(20, module_);
        }
        reports.clear();
        server->clearLogs();
    }
    /// A loaded two-core machine can keep the server from answering for longer than the
    /// driver's limit (0.8 s), which hands the rest of the run to the built-in voice. Only the
    /// failing-server tests are about that limit; the others give the server longer.
    static platform::SpeechDispatcherOptions patient() {
        platform::SpeechDispatcherOptions options;
        options.answerLimit = 5s;
        return options;
    }
    void connect(platform::SpeechDispatcherOptions options) {
        driver.reset();
        std::unique_ptr<reading::ReadingConverter> noConverter;
        driver = platform::SpeechDispatcherDriver::connect(
            diagnostics, platform::SsipAddress::local(server->socketPath()), noConverter, options,
            [this](std::unique_ptr<reading::ReadingConverter>) {
                return std::make_unique<RecordingVoice>(builtin);
            });
        ASSERT_NE(driver, nullptr) << "the server's socket takes no connection";
        driver->setObserver([this](SpeechdReport what, const std::string& text) {
            reports.add({what, text});
        });
    }
    bool waitUntilAllHeard(Clock::duration timeout = 10s) {
        const auto deadline = Clock::now() + timeout;
        while (!driver->allHeard()) {
            if (Clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    /// How long one call from the program's thread took.
    template <typename F>
    static Clock::duration timed(F&& call) {
        const auto start = Clock::now();
        call();
        return Clock::now() - start;
    }

    PrivateSpeechDispatcher::Module module_;
    platform::SpeechDispatcherOptions options_;
    std::unique_ptr<PrivateSpeechDispatcher> server;
    Record<Report> reports;
    Record<std::string> builtin;
    test_support::RecordingDiagnostics diagnostics;
    std::unique_ptr<platform::SpeechDispatcherDriver> driver;
};

TEST_F(SpeechDispatcher, ABurstOfFivePromptsIsHeardWholeAndInOrder) {
    // As the challenge speaks them between two keys: greeting, level, title, encouragement, question.
    const std::vector<std::string> prompts{"チャレンジ ダヨ", "アナタノ レベルワ イチ", "ホームポジション",
                                           "サア ガンバロー", "エフ"};
    for (const auto& prompt : prompts) {
        driver->speak(sjis(prompt));
    }
    EXPECT_FALSE(driver->allHeard());
    ASSERT_TRUE(waitUntilAllHeard());

    std::vector<std::string> expectedLog;
    std::vector<Report> expectedReports;
    for (const auto& prompt : prompts) {
        expectedLog.push_back("start " + prompt);
        expectedLog.push_back("whole " + prompt);
        expectedReports.insert(
            expectedReports.end(),
            {{SpeechdReport::Sent, prompt}, {SpeechdReport::Begin, prompt}, {SpeechdReport::End, prompt}});
    }
    EXPECT_EQ(server->moduleLog(), expectedLog);
    EXPECT_EQ(reports.items(), expectedReports);
    EXPECT_TRUE(builtin.items().empty());
}

TEST_F(SpeechDispatcher, AKeyCutsExactlyWhatIsSoundingAndWhatIsQueued) {
    driver->speak(sjis("ナガイ ナガイ セツメイノ ブンショー"));
    driver->speak(sjis("マダ キコエナイ"));
    driver->speak(sjis("コレモ キコエナイ"));
    ASSERT_TRUE(server->waitForModuleLine("start ナガイ ナガイ セツメイノ ブンショー", 5s));
    // A wait for the server would cost its 800 ms deadline; the bound leaves room for a loaded
    // machine's scheduling, as the program's own calls never wait.
    EXPECT_LT(timed([&] { driver->cancel(); }), CALL_BOUND) << "the key's cancel waited for the server";
    driver->speak(sjis("リターン"));
    ASSERT_TRUE(reports.waitFor({SpeechdReport::End, "リターン"}));
    ASSERT_TRUE(waitUntilAllHeard());

    const std::vector<std::string> expectedLog{"start ナガイ ナガイ セツメイノ ブンショー", "start リターン",
                                               "whole リターン"};
    EXPECT_EQ(server->moduleLog(), expectedLog);
    ASSERT_TRUE(reports.waitFor({SpeechdReport::Cancelled, "ナガイ ナガイ セツメイノ ブンショー"}, 2s));
    for (const auto& report : reports.items()) {
        EXPECT_NE(report.second, "マダ キコエナイ") << "a queued prompt reached the server after the key";
        EXPECT_NE(report.second, "コレモ キコエナイ") << "a queued prompt reached the server after the key";
    }
}

/// The same with the espeak-ng module users have: the verdict is what the server reports.
class SpeechDispatcherWithEspeak : public SpeechDispatcher {
  protected:
    SpeechDispatcherWithEspeak() : SpeechDispatcher(PrivateSpeechDispatcher::Module::EspeakNg) {}
};

TEST_F(SpeechDispatcherWithEspeak, ACancelJustAfterTheTextWasSentStillKeepsItFromBeingHeard) {
    // The cut lands after the last check before the send: the text reaches the server anyway
    // and must be cancelled there before it is heard.
    //
    // The module writes its sound to a file as fast as it makes it, so on a loaded machine a
    // short text can be made whole, and its end reported, before the client has even read the
    // answer to its send: it was over before the cut, and no driver could keep it from being
    // heard. A text that takes the module much longer to make than such a hold-up keeps the cut
    // inside the text, where a listener's key falls.
    std::string stale;
    for (int sentence = 0; sentence < 40; ++sentence) {
        stale += "フルイ テキスト ナガイ ナガイ ブンショー デス ヨ ";
    }
    stale.pop_back();
    std::atomic<bool> armed{false};
    driver->setObserver([&](SpeechdReport what, const std::string& text) {
        if (what == SpeechdReport::Sent && text == stale && armed.exchange(false)) {
            driver->cancel();
        }
        reports.add({what, text});
    });
    for (int round = 0; round < 5; ++round) {
        armed = true;
        driver->speak(sjis(stale));
        ASSERT_TRUE(reports.waitFor({SpeechdReport::Sent, stale}));
        driver->speak(sjis("アタラシイ"));
        ASSERT_TRUE(reports.waitFor({SpeechdReport::End, "アタラシイ"}));
        EXPECT_TRUE(reports.waitFor({SpeechdReport::Cancelled, stale}, 1s));
        EXPECT_FALSE(reports.waitFor({SpeechdReport::End, stale}, 0ms))
            << "the cancelled text was heard whole";
        ASSERT_TRUE(waitUntilAllHeard());
        reports.clear();
    }
}

TEST_F(SpeechDispatcherWithEspeak, TheModuleGetsSpellingsItSaysRight) {
    // The module takes text and says it by espeak-ng's rules: what it says is what espeak-ng
    // reports for the SSML the server hands it for the text sent.
    auto synthesizer = platform::EspeakSynthesizer::create();
    auto reader = reading::loadShippedConverter();
    std::unique_ptr<reading::ReadingConverter> converter = reading::loadShippedConverter();
    if (synthesizer == nullptr || converter == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    driver.reset();
    driver = platform::SpeechDispatcherDriver::connect(
        diagnostics, platform::SsipAddress::local(server->socketPath()), converter, patient(), nullptr);
    ASSERT_NE(driver, nullptr);
    driver->setObserver([this](SpeechdReport what, const std::string& text) { reports.add({what, text}); });
    for (const char* text : {"さあ頑張ろう", "w", "全部", "300", "600", "800", "鉛筆"}) {
        SCOPED_TRACE(text);
        const std::string kana = reader->toKana(text);
        const std::string expected = reading::spellForEspeakNgText(kana);
        ASSERT_NE(expected, kana) << "a text the module's rules would say wrong";
        driver->speak(sjis(text));
        ASSERT_TRUE(reports.waitFor({SpeechdReport::End, expected}, 10s))
            << "the server did not say the spelling meant for its espeak-ng module";
        const std::string phonemes = synthesizer->ssmlPhonemes(reading::espeakNgModuleInput(expected));
        EXPECT_EQ(reading::mispronunciation(phonemes), "") << phonemes;
        EXPECT_NE(reading::mispronunciation(synthesizer->ssmlPhonemes(reading::espeakNgModuleInput(kana))),
                  "")
            << "as read, the module would say it wrong";
    }
}

/// How long a sound is from its first audible sample to its last, in samples, and its loudness.
struct Heard {
    double samples = 0;
    double rms = 0;
};
template <typename Sample>
Heard heard(const std::vector<Sample>& sound, double fullScale) {
    const double threshold = fullScale / 100;
    std::size_t first = 0;
    std::size_t last = sound.size();
    while (first < last && std::fabs(static_cast<double>(sound[first])) < threshold) {
        ++first;
    }
    while (last > first && std::fabs(static_cast<double>(sound[last - 1])) < threshold) {
        --last;
    }
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) {
        sum += static_cast<double>(sound[i]) * static_cast<double>(sound[i]);
    }
    const double n = static_cast<double>(last - first);
    return Heard{n, n > 0 ? std::sqrt(sum / n) / fullScale : 0};
}

TEST_F(SpeechDispatcherWithEspeak, ARateOrVolumeSettingSoundsAsOnTheBuiltinVoice) {
    auto voice = platform::EspeakKanaVoice::create();
    if (voice == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    auto renderer = platform::UtteranceRenderer::create(*voice);
    ASSERT_NE(renderer, nullptr);
    const std::string text = "ホームポジションニ ユビヲ オイテ クダサイ、キロクワ ドーカナ";
    struct Setting {
        std::optional<int> rate;
        std::optional<int> volume;
    };
    const Setting settings[] = {{}, {100, {}}, {50, {}}, {-100, {}}, {{}, 50}, {{}, 20}};
    std::vector<Heard> module;
    std::vector<Heard> builtin;
    for (const Setting& setting : settings) {
        platform::SpeechDispatcherOptions options = patient();
        options.rate = setting.rate;
        options.volumePercent = setting.volume;
        connect(options);
        reports.clear();
        const auto before = std::filesystem::file_size(server->soundPath());
        driver->speak(sjis(text));
        ASSERT_TRUE(reports.waitFor({SpeechdReport::End, text}, 10s));
        std::this_thread::sleep_for(100ms);
        std::ifstream in(server->soundPath(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(before));
        std::vector<std::int16_t> samples;
        for (std::int16_t sample = 0; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
            samples.push_back(sample);
        }
        module.push_back(heard(samples, 32768.0));
        voice->synthesizer().setRate(setting.rate.value_or(0));
        renderer->setVolume(setting.volume.value_or(100));
        builtin.push_back(heard(renderer->renderToMemory(text), 1.0));
    }
    ASSERT_GT(module[0].samples, 0) << "the module's sound was not found";
    // At the normal settings both are espeak-ng's normal amplitude.
    EXPECT_NEAR(module[0].rms / builtin[0].rms, 1.0, 0.3);
    for (std::size_t i = 1; i < std::size(settings); ++i) {
        SCOPED_TRACE("rate " + std::to_string(settings[i].rate.value_or(0)) + ", volume " +
                     std::to_string(settings[i].volume.value_or(100)));
        const double builtinSpeed = builtin[0].samples / builtin[i].samples;
        const double moduleSpeed = module[0].samples / module[i].samples;
        EXPECT_NEAR(moduleSpeed / builtinSpeed, 1.0, 0.1)
            << "built-in " << builtinSpeed << "x, speech-dispatcher " << moduleSpeed << "x";
        EXPECT_NEAR(builtinSpeed, std::exp2(settings[i].rate.value_or(0) / 100.0),
                    0.1 * std::exp2(settings[i].rate.value_or(0) / 100.0))
            << "each 100 of the rate doubles or halves the speed heard";
        if (!settings[i].volume) {
            continue;  // faster speech has shorter pauses inside it, and so another loudness
        }
        const double builtinLoudness = builtin[i].rms / builtin[0].rms;
        const double moduleLoudness = module[i].rms / module[0].rms;
        EXPECT_NEAR(builtinLoudness, *settings[i].volume / 100.0, 0.05);
        EXPECT_NEAR(moduleLoudness / builtinLoudness, 1.0, 0.15)
            << "built-in " << builtinLoudness << ", speech-dispatcher " << moduleLoudness;
    }
}

TEST_F(SpeechDispatcher, ANonEspeakModuleGetsTheReadingAsItIs) {
    driver->speak(sjis("ゼンブ"));
    ASSERT_TRUE(reports.waitFor({SpeechdReport::End, "ゼンブ"}));
    EXPECT_TRUE(server->waitForModuleLine("whole ゼンブ", 2s));
}

TEST_F(SpeechDispatcher, RateAndVolumeReachTheServerOnlyWhenSet) {
    driver->speak(sjis("イ"));
    ASSERT_TRUE(waitUntilAllHeard());
    platform::SpeechDispatcherOptions options = patient();
    options.rate = 50;
    options.volumePercent = 25;
    connect(options);
    driver->speak(sjis("ウ"));
    ASSERT_TRUE(waitUntilAllHeard());
    const std::vector<std::string> voices = server->voiceLog();
    ASSERT_EQ(voices.size(), 2u);
    // Unset, the server's own settings hold; set, the rate as given and the volume on the
    // server's −100 … 100 scale (25% is −50), as the generic module prints them.
    EXPECT_EQ(voices[0], "0.00 0.00");
    EXPECT_EQ(voices[1], "50.00 -50.00");
}

enum class Failure { Stops, Dies };

class FailingSpeechDispatcher : public SpeechDispatcher, public testing::WithParamInterface<Failure> {
  protected:
    /// The driver's own limit: what these tests are about.
    FailingSpeechDispatcher() : SpeechDispatcher(PrivateSpeechDispatcher::Module::Paced, {}) {}
    void fail() {
        if (GetParam() == Failure::Stops) {
            server->stop();
        } else {
            server->killServer();
        }
    }
};

TEST_P(FailingSpeechDispatcher, WhatWasNotHeardIsSpokenByTheBuiltinVoiceWithinASecond) {
    diagnostics.clear();
    driver->speak(sjis("サイショノ ナガイ ブンショー デス"));
    driver->speak(sjis("ツギノ ブン"));
    ASSERT_TRUE(reports.waitFor({SpeechdReport::Begin, "サイショノ ナガイ ブンショー デス"}));
    fail();
    const auto failedAt = Clock::now();
    ASSERT_TRUE(builtin.waitForCount(2, 3s));
    const auto recovery = Clock::now() - failedAt;
    EXPECT_LT(recovery, 1300ms) << "the built-in voice took over only after "
                                << std::chrono::duration_cast<std::chrono::milliseconds>(recovery).count()
                                << " ms";
    // The one sounding when the server failed is heard again rather than perhaps not at all.
    EXPECT_EQ(builtin.items(),
              (std::vector<std::string>{"サイショノ ナガイ ブンショー デス", "ツギノ ブン"}));
    EXPECT_TRUE(driver->fellBack());

    EXPECT_LT(timed([&] { driver->speak(sjis("エー")); }), CALL_BOUND);
    ASSERT_TRUE(builtin.waitFor("エー", 1s));
    // One line, told from the driver's worker thread through the route it was given.
    const std::vector<std::string> told = diagnostics.lines();
    ASSERT_EQ(told.size(), 1u) << diagnostics.text();
    EXPECT_TRUE(told[0].starts_with("speech-dispatcher ")) << told[0];
    EXPECT_TRUE(told[0].ends_with("; the built-in voice speaks from here on")) << told[0];
}

TEST_P(FailingSpeechDispatcher, KeysAreTakenAtOnceAndTheirNamesSpokenByTheBuiltinVoice) {
    driver->speak(sjis("キーヲ オシテ クダサイ ネ"));
    ASSERT_TRUE(reports.waitFor({SpeechdReport::Begin, "キーヲ オシテ クダサイ ネ"}));
    fail();
    const auto failedAt = Clock::now();
    // The key: the listener cancels, the program speaks the key's name; neither may wait.
    EXPECT_LT(timed([&] { driver->cancel(); }), CALL_BOUND);
    EXPECT_LT(timed([&] { driver->speak(sjis("エフ")); }), CALL_BOUND);
    EXPECT_LT(timed([&] { driver->allHeard(); }), CALL_BOUND);
    ASSERT_TRUE(builtin.waitFor("エフ", 3s));
    EXPECT_LT(Clock::now() - failedAt, 1300ms);
    // The prompt may have been handed over before the key came; then the key cut it there.
    std::vector<std::string> afterTheKey = builtin.items();
    const auto lastCut = std::find(afterTheKey.rbegin(), afterTheKey.rend(), "<cancel>");
    afterTheKey.erase(afterTheKey.begin(), lastCut.base());
    EXPECT_EQ(afterTheKey, std::vector<std::string>{"エフ"});
}

TEST(StoppedSpeechDispatcher,
     AServerThatNeverAnswersGivesTheFirstPromptToTheBuiltinVoiceAndTheProgramExitsAtOnce) {
    PrivateSpeechDispatcher server(20);
    if (!server.failure().empty()) {
        GTEST_SKIP() << "no real speech-dispatcher for this test: " << server.failure();
    }
    server.stop();  // it still takes connections, and answers nothing
    Record<std::string> builtin;
    std::unique_ptr<reading::ReadingConverter> noConverter;
    test_support::RecordingDiagnostics diagnostics;
    auto driver = platform::SpeechDispatcherDriver::connect(
        diagnostics, platform::SsipAddress::local(server.socketPath()), noConverter, {},
        [&](std::unique_ptr<reading::ReadingConverter>) {
            return std::make_unique<RecordingVoice>(builtin);
        });
    ASSERT_NE(driver, nullptr);
    const auto start = Clock::now();
    driver->speak(sjis("ラビック"));
    driver->speak(sjis("メニュー"));
    ASSERT_TRUE(builtin.waitForCount(2, 3s));
    EXPECT_LT(Clock::now() - start, 1100ms);
    EXPECT_EQ(builtin.items(), (std::vector<std::string>{"ラビック", "メニュー"}));
    const std::string errors = diagnostics.text();
    EXPECT_NE(errors.find("did not answer"), std::string::npos) << errors;

    // Closing the window while the server is stopped: no wait on it, no voice built for nothing.
    PrivateSpeechDispatcher second(20);
    second.stop();
    auto closing = platform::SpeechDispatcherDriver::connect(
        diagnostics, platform::SsipAddress::local(second.socketPath()), noConverter, {}, [](auto) {
            ADD_FAILURE() << "a built-in voice was made while the driver was going";
            return std::unique_ptr<platform::CancellableSpeechDriver>();
        });
    ASSERT_NE(closing, nullptr);
    closing->speak(sjis("サヨナラ"));
    std::this_thread::sleep_for(50ms);
    const auto closedAt = Clock::now();
    closing.reset();
    EXPECT_LT(Clock::now() - closedAt, 100ms);
}

INSTANTIATE_TEST_SUITE_P(Server, FailingSpeechDispatcher, testing::Values(Failure::Stops, Failure::Dies),
                         [](const testing::TestParamInfo<Failure>& param) {
                             return param.param == Failure::Stops ? std::string("Stops")
                                                                  : std::string("Dies");
                         });

}  // namespace

namespace {

class OpenOutput final : public platform::AudioOutput {
  public:
    bool isOpen() const override { return true; }
    void addSource(platform::AudioSource&) override {}
    void removeSource(platform::AudioSource&) override {}
};

TEST(SpeechServiceChoice, TheVoiceSettingChoosesTheUsersServerTheBuiltinVoiceOrNone) {
    PrivateSpeechDispatcher server(20);
    if (!server.failure().empty()) {
        GTEST_SKIP() << "no real speech-dispatcher for this test: " << server.failure();
    }
    // The user's server is found where speech-dispatcher's own clients look for it.
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + server.socketPath()).c_str(), 1);
    OpenOutput output;
    test_support::RecordingDiagnostics diagnostics;
    settings::Settings chosen;
    const auto kind = [&](settings::Voice voice) {
        chosen.voice = voice;
        const auto service = platform::makeSpeechService(diagnostics, output, chosen);
        if (dynamic_cast<platform::SpeechDispatcherDriver*>(service.get()) != nullptr) {
            return std::string("speech-dispatcher");
        }
        return std::string(service->detect() ? "built-in" : "none");
    };
    EXPECT_EQ(kind(settings::Voice::Auto), "speech-dispatcher");
    EXPECT_EQ(kind(settings::Voice::Speechd), "speech-dispatcher");
    EXPECT_EQ(kind(settings::Voice::None), "none");
    const std::string builtin = kind(settings::Voice::Builtin);
    server.killServer();
    const std::string autoWithoutServer = kind(settings::Voice::Auto);
    unsetenv("SPEECHD_ADDRESS");
    if (builtin == "none") {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab IPA dictionary is not installed here";
    }
    EXPECT_EQ(builtin, "built-in");
    EXPECT_EQ(autoWithoutServer, "built-in");
}

}  // namespace
