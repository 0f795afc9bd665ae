// Latency as the learner feels it, measured at the devices through the real program: keys are
// injected through XTest into a virtual X server of the benchmark's own, as the X server
// delivers a keyboard's; the first audible sample (|s| >= 0.01) is read from what SDL's disk
// audio driver writes into a FIFO (unbuffered); the frame is the X server's report that the
// window's pixels changed. Every time comes from one clock.
//
//     ravik-bench-device [PROGRAM]      (default: the ravik built beside it)

#include <X11/keysym.h>
#include <signal.h>
#include <speech-dispatcher/libspeechd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio_tap.h"
#include "child_process.h"
#include "platform/keyboard_layout.h"
#include "program_run.h"
#include "programs/ravik/data_folder.h"
#include "tests/support/alsa_vm/virtual_machine.h"
#include "tests/support/private_pulse_server.h"
#include "x_session.h"

namespace {

using namespace std::chrono_literals;
using bench::AudioTap;
using bench::Clock;
using bench::ProgramRun;
using bench::SampleFormat;
using bench::XSession;

constexpr int KEY_RUNS = 60;
constexpr int START_RUNS = 7;
constexpr int PAUSE_RUNS = 20;
// Silence before each key of the after-pause figure: a learner stopping to think.
constexpr auto LEARNER_PAUSE = 1500ms;
// The silence that tells a key's name has ended.
constexpr auto END_OF_SOUND = 250ms;
constexpr int CUT_RUNS = 15;
constexpr int SPEECHD_RUNS = 20;
constexpr int ESPEAK_RUNS = 15;
constexpr auto IDLE_TIME = 8s;
constexpr auto LOAD_TIME = 10s;
constexpr int RAVIK_RATE = 48000;

// Keys whose names RAVIK speaks in free practice, each differing from the one before, so that
// every press changes the frame; and the same names in kana for the peers.
const std::vector<unsigned long> PRACTICE_KEYS = {XK_a, XK_s, XK_d, XK_f, XK_g, XK_h, XK_j, XK_k, XK_l};
const std::vector<std::string> PEER_TEXTS = {"エー", "エス", "ディー", "エフ", "ジー", "エイチ"};

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double index = p * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(index));
    const auto above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (index - static_cast<double>(below));
}

void printFigure(const char* name, const std::vector<double>& values, double p = 0.5) {
    if (values.empty()) {
        std::printf("%s: n/a (no measurement)\n", name);
    } else {
        std::printf("%s: %.2f\n", name, percentile(values, p));
    }
    std::fflush(stdout);
}

void tapKey(XSession& x, unsigned long keysym) {
    x.key(keysym, true);
    std::this_thread::sleep_for(5ms);
    x.key(keysym, false);
}

struct Bench {
    std::string program;
    std::string preload;
    std::filesystem::path scratch;
    std::filesystem::path data;
    XSession& x;
    /// The settings the program reads: its own, so that the user's never count. The figures
    /// measured before the outline glyphs came keep the bitmap font; the outline figures set
    /// another folder.
    std::filesystem::path configHome;

    std::vector<std::string> environment(const AudioTap* tap, const std::string& speechd) const {
        std::vector<std::string> env{"DISPLAY=" + x.displayName(),
                                     "WAYLAND_DISPLAY=", "SPEECHD_ADDRESS=" + speechd,
                                     "XDG_CONFIG_HOME=" + configHome.string()};
        if (tap != nullptr) {
            env.push_back("SDL_AUDIODRIVER=disk");
            env.push_back("SDL_DISKAUDIOFILE=" + tap->path().string());
            env.push_back("RAVIK_BENCH_UNBUFFERED_FILE=" + tap->path().string());
            env.push_back("LD_PRELOAD=" + preload);
        } else {
            env.push_back("SDL_AUDIODRIVER=dummy");
        }
        return env;
    }

    std::string noSpeechd() const { return "unix_socket:" + (scratch / "no-speechd.sock").string(); }
};

/// Starts the program, waits for its title to be heard and its window; then presses 1 for free
/// practice and waits for the practice message to end.
struct PracticeSession {
    PracticeSession(Bench& bench, AudioTap& speechTap, std::vector<std::string> env)
        : bench(bench), tap(speechTap), start(Clock::now()), run(bench.program, bench.data, env) {
        title = tap.waitAudible(tap.size(), 10s);
        if (!title || !bench.x.attach("RAVIK", 5s)) {
            std::fprintf(stderr, "the program %s\n", title ? "opened no window" : "spoke no title");
            failed = true;
            return;
        }
        windowAt = Clock::now();
        std::this_thread::sleep_for(300ms);
        menuRssMb = run.residentMb();
        menuPrivateDirtyMb = run.privateDirtyMb();
        const std::size_t before = tap.size();
        tapKey(bench.x, XK_1);
        const auto message = tap.waitAudible(before, 5s);
        failed = !message || !tap.waitSilence(message->first, 400ms, 30s);
        if (failed) {
            std::fprintf(stderr, "the program did not speak the practice message and end it\n");
        }
    }
    ~PracticeSession() { bench.x.detach(); }

    Bench& bench;
    AudioTap& tap;
    Clock::time_point start;
    ProgramRun run;
    std::optional<std::pair<std::size_t, Clock::time_point>> title;
    Clock::time_point windowAt;
    double menuRssMb = -1;
    double menuPrivateDirtyMb = -1;
    bool failed = false;
};

struct KeyFigures {
    std::vector<double> audible;
    std::vector<double> frame;
};

/// Each key comes once the previous one's sound has ended, after at least `silence` of silence
/// (never less than the END_OF_SOUND that tells the end).
KeyFigures pressKeys(XSession& x, AudioTap& tap, int runs, bool frames,
                     Clock::duration silence = END_OF_SOUND) {
    KeyFigures figures;
    std::mt19937 random(7);
    for (int i = 0; i < runs; ++i) {
        const unsigned long keysym = PRACTICE_KEYS[static_cast<std::size_t>(i) % PRACTICE_KEYS.size()];
        x.drainDamage();
        const std::size_t before = tap.size();
        const auto pressed = Clock::now();
        x.key(keysym, true);
        if (frames) {
            if (const auto frame = x.waitDamage(1000ms)) {
                figures.frame.push_back(ms(*frame - pressed));
            }
        }
        const auto heard = tap.waitAudible(before, 3s);
        x.key(keysym, false);
        if (!heard) {
            continue;
        }
        figures.audible.push_back(ms(heard->second - pressed));
        tap.waitSilence(heard->first, END_OF_SOUND, 10s);
        std::this_thread::sleep_for(silence - END_OF_SOUND);
        // Keys come at any moment of the device's block.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 12'000));
    }
    return figures;
}

/// Key → stale speech silent. The name of A is cut 100 ms into it by S. The first samples of
/// the name of S are the same each time it is spoken, so its start is found in what follows
/// the key; the stale speech stopped where the silence before that start begins (or at that
/// start, when there is none).
std::vector<double> speechCuts(XSession& x, AudioTap& tap) {
    constexpr std::size_t ONSET = 100;
    constexpr float SAME = 2e-3f;
    std::size_t before = tap.size();
    tapKey(x, XK_s);
    const auto reference = tap.waitAudible(before, 3s);
    if (!reference || !tap.waitSilence(reference->first, 250ms, 10s)) {
        return {};
    }
    const std::vector<float> onset = tap.samples(reference->first, reference->first + ONSET);
    std::mt19937 random(11);
    std::vector<double> cuts;
    for (int i = 0; i < CUT_RUNS; ++i) {
        before = tap.size();
        tapKey(x, XK_a);
        const auto start = tap.waitAudible(before, 3s);
        if (!start || !tap.waitSize(start->first + RAVIK_RATE / 10, 2s)) {
            continue;
        }
        // Not just after a block arrived: the key comes at any moment of the device's block.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 12'000));
        const std::size_t cutAt = tap.size();
        const auto pressed = Clock::now();
        x.key(XK_s, true);
        tap.waitSize(cutAt + RAVIK_RATE / 10, 2s);
        x.key(XK_s, false);
        const std::vector<float> heard = tap.samples(0, tap.size());
        tap.waitSilence(cutAt, 250ms, 10s);
        for (std::size_t q = cutAt; q + ONSET <= heard.size(); ++q) {
            bool same = true;
            for (std::size_t k = 0; k < ONSET && same; ++k) {
                same = std::fabs(heard[q + k] - onset[k]) < SAME;
            }
            if (same) {
                std::size_t stopped = q;
                while (stopped > cutAt && heard[stopped - 1] == 0.0f) {
                    --stopped;
                }
                cuts.push_back(ms(tap.arrival(stopped) - pressed));
                break;
            }
        }
    }
    return cuts;
}

/// The same keys on every keyboard, each in a folder seeded for it as the ravik command seeds
/// one (the program takes the keyboard its folder records): what a key costs must not depend on
/// the keyboard. The keyboards take turns, a fresh program each turn, so that a machine busier
/// at one moment than another weighs on all alike; the ratio compares them within this run.
void onEveryKeyboard(Bench& bench) {
    constexpr int ROUNDS = 3;
    const char* keyRuns = std::getenv("RAVIK_BENCH_KEY_RUNS");
    const int perRound = std::max(1, (keyRuns != nullptr ? std::atoi(keyRuns) : KEY_RUNS) / ROUNDS);
    const platform::KeyboardKind kinds[] = {platform::KeyboardKind::PC98, platform::KeyboardKind::JIS,
                                            platform::KeyboardKind::US};
    std::map<platform::KeyboardKind, std::vector<double>> audible;
    for (int round = 0; round < ROUNDS; ++round) {
        // Each keyboard in turn goes first, so that none always meets the machine just after a
        // program started.
        for (int turn = 0; turn < 3; ++turn) {
            const platform::KeyboardKind kind = kinds[(round + turn) % 3];
            const std::string name(platform::keyboardLayout(kind).name());
            Bench onKeyboard = bench;
            onKeyboard.data = bench.scratch / ("data-" + name);
            if (!ravik_launcher::seedKeyboardFolder(RAVIK_DATA_DIR, onKeyboard.data, kind).empty()) {
                continue;
            }
            AudioTap tap(bench.scratch / ("ravik-" + name + ".fifo"), SampleFormat::Float32, RAVIK_RATE);
            PracticeSession session(onKeyboard, tap, onKeyboard.environment(&tap, onKeyboard.noSpeechd()));
            if (session.failed) {
                continue;
            }
            const KeyFigures keys = pressKeys(onKeyboard.x, tap, perRound, false);
            audible[kind].insert(audible[kind].end(), keys.audible.begin(), keys.audible.end());
        }
    }
    double worstRatio = 0;
    const std::vector<double>& pc98 = audible[platform::KeyboardKind::PC98];
    for (const platform::KeyboardKind kind : kinds) {
        const std::string figure =
            "key-to-audible-" + std::string(platform::keyboardLayout(kind).name()) + "-median-ms";
        printFigure(figure.c_str(), audible[kind]);
        if (kind != platform::KeyboardKind::PC98 && !audible[kind].empty() && !pc98.empty()) {
            worstRatio = std::max(worstRatio, percentile(audible[kind], 0.5) / percentile(pc98, 0.5));
        }
    }
    if (worstRatio > 0) {
        std::printf("key-to-audible-keyboard-ratio: %.2f\n", worstRatio);
        std::fflush(stdout);
    }
}

void builtInVoice(Bench& bench, std::size_t& blockBytes) {
    AudioTap tap(bench.scratch / "ravik.fifo", SampleFormat::Float32, RAVIK_RATE);
    PracticeSession session(bench, tap, bench.environment(&tap, bench.noSpeechd()));
    if (session.failed) {
        std::printf("key-to-audible-median-ms: n/a (the program did not start or speak here)\n");
        return;
    }
    const char* keyRuns = std::getenv("RAVIK_BENCH_KEY_RUNS");
    const KeyFigures keys = pressKeys(bench.x, tap, keyRuns != nullptr ? std::atoi(keyRuns) : KEY_RUNS, true);
    printFigure("key-to-audible-median-ms", keys.audible);
    printFigure("key-to-audible-p99-ms", keys.audible, 0.99);
    printFigure("key-to-frame-median-ms", keys.frame);
    printFigure("speech-cut-ms", speechCuts(bench.x, tap));
    // A learner often stops to think: the same keys, each after a learner's pause of silence
    // (RAVIK_BENCH_KEY_PAUSE_MS sets another; RAVIK_BENCH_PAUSE_RUNS how many keys).
    const char* pauseRuns = std::getenv("RAVIK_BENCH_PAUSE_RUNS");
    const char* pauseMs = std::getenv("RAVIK_BENCH_KEY_PAUSE_MS");
    const Clock::duration pause =
        pauseMs != nullptr
            ? std::max<Clock::duration>(std::chrono::milliseconds(std::atoi(pauseMs)), END_OF_SOUND)
            : LEARNER_PAUSE;
    const KeyFigures paused =
        pressKeys(bench.x, tap, pauseRuns != nullptr ? std::atoi(pauseRuns) : PAUSE_RUNS, false, pause);
    printFigure("key-to-audible-after-pause-median-ms", paused.audible);
    printFigure("key-to-audible-after-pause-p99-ms", paused.audible, 0.99);

    tap.waitSilence(tap.size(), 500ms, 10s);
    const double cpuBefore = session.run.cpuSeconds();
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(IDLE_TIME);
    const double cpu = session.run.cpuSeconds() - cpuBefore;
    std::printf("idle-cpu-percent: %.2f\n",
                100.0 * cpu / std::chrono::duration<double>(Clock::now() - idleStart).count());
    std::printf("menu-rss-mb: %.1f\n", session.menuRssMb);
    blockBytes = tap.typicalReadBytes();
    std::printf("audio-block-samples: %zu\n", blockBytes / sizeof(float));
    std::fflush(stdout);
}

/// Settings of the benchmark's own: a folder with ravik/ravik.conf holding these lines.
std::filesystem::path settingsFolder(const std::filesystem::path& scratch, const std::string& name,
                                     const std::string& lines) {
    const std::filesystem::path folder = scratch / name;
    std::filesystem::create_directories(folder / "ravik");
    std::ofstream(folder / "ravik" / "ravik.conf") << lines;
    return folder;
}

/// The outline glyphs as a learner with low vision has them: the whole 1920 × 1080 screen (the
/// frame 1728 × 1080 in it), each key's frame painted at that size.
void outlineFrames(Bench& bench) {
    Bench outline = bench;
    outline.configHome =
        settingsFolder(bench.scratch, "config-outline", "[window]\nglyphs = outline\nmode = fullscreen\n");
    AudioTap tap(bench.scratch / "outline.fifo", SampleFormat::Float32, RAVIK_RATE);
    PracticeSession session(outline, tap, outline.environment(&tap, outline.noSpeechd()));
    if (session.failed) {
        std::printf("key-to-frame-outline-1080p-median-ms: n/a (the program did not start or speak here)\n");
        return;
    }
    const char* keyRuns = std::getenv("RAVIK_BENCH_KEY_RUNS");
    const KeyFigures keys =
        pressKeys(outline.x, tap, keyRuns != nullptr ? std::atoi(keyRuns) : KEY_RUNS, true);
    printFigure("key-to-frame-outline-1080p-median-ms", keys.frame);
    std::printf("menu-private-dirty-mb: %.1f\n", session.menuPrivateDirtyMb);
    std::fflush(stdout);
}

void startUp(Bench& bench) {
    std::vector<double> audible;
    std::vector<double> window;
    for (int i = 0; i < START_RUNS; ++i) {
        AudioTap tap(bench.scratch / ("start" + std::to_string(i) + ".fifo"), SampleFormat::Float32,
                     RAVIK_RATE);
        const auto start = Clock::now();
        ProgramRun run(bench.program, bench.data, bench.environment(&tap, bench.noSpeechd()));
        // Both watched at once: the window may be mapped before or after the title is heard.
        std::optional<double> heardAt;
        std::optional<double> mappedAt;
        while ((!heardAt || !mappedAt) && Clock::now() - start < 10s) {
            if (!heardAt) {
                if (const auto title = tap.waitAudible(0, 0s)) {
                    heardAt = ms(title->second - start);
                }
            }
            if (!mappedAt && bench.x.attach("RAVIK", 0ms)) {
                mappedAt = ms(Clock::now() - start);
            }
            std::this_thread::sleep_for(200us);
        }
        if (heardAt) {
            audible.push_back(*heardAt);
        }
        if (mappedAt) {
            window.push_back(*mappedAt);
        }
        bench.x.detach();
    }
    printFigure("startup-to-audible-ms", audible);
    printFigure("startup-to-window-mapped-ms", window);
}

/// With every core busy, the program's audio against a sound card that takes one block per
/// block period: how often the block was not there in time.
void underLoad(Bench& bench, std::size_t blockBytes) {
    if (blockBytes == 0) {
        std::printf("audio-underruns-under-load: n/a (no block size measured)\n");
        return;
    }
    AudioTap card(bench.scratch / "card.fifo", SampleFormat::Float32, RAVIK_RATE, blockBytes);
    auto env = bench.environment(&card, bench.noSpeechd());
    env.push_back("SDL_DISKAUDIODELAY=0");  // the card, not the driver, sets the pace
    PracticeSession session(bench, card, env);
    if (session.failed) {
        std::printf("audio-underruns-under-load: n/a (the program did not start here)\n");
        return;
    }
    std::vector<pid_t> load;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    for (long i = 0; i < cores; ++i) {
        const pid_t pid = fork();
        if (pid == 0) {
            std::atomic<unsigned long> spin{0};
            for (;;) {
                spin.fetch_add(1, std::memory_order_relaxed);
            }
        }
        load.push_back(pid);
    }
    std::this_thread::sleep_for(500ms);
    const long underrunsBefore = card.underruns();
    const long periodsBefore = card.periods();
    const long lateBefore = card.lateCardPeriods();
    // Speech keeps sounding meanwhile: a key every 300 ms.
    const auto end = Clock::now() + LOAD_TIME;
    for (std::size_t i = 0; Clock::now() < end; ++i) {
        tapKey(bench.x, PRACTICE_KEYS[i % PRACTICE_KEYS.size()]);
        std::this_thread::sleep_for(300ms);
    }
    const long underruns = card.underruns() - underrunsBefore;
    const long periods = card.periods() - periodsBefore;
    for (const pid_t pid : load) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    std::printf("audio-underruns-under-load: %ld\n", underruns);
    std::printf("audio-blocks-under-load: %ld (%ld cores busy; %ld periods the card itself was late, %s)\n",
                periods, cores, card.lateCardPeriods() - lateBefore,
                card.realTimeCard() ? "card thread real-time" : "card thread NOT real-time");
    std::fflush(stdout);
}

/// A speech-dispatcher of the benchmark's own (its own socket and configuration) with the
/// espeak-ng module, whose ALSA output goes through ALSA's file plugin into a FIFO.
class PrivateSpeechDispatcher {
  public:
    explicit PrivateSpeechDispatcher(const std::filesystem::path& dir) : dir_(dir) {
        std::filesystem::create_directories(dir_ / "conf" / "modules");
        std::filesystem::create_directories(dir_ / "log");
        tap_ = std::make_unique<AudioTap>(dir_ / "speechd.fifo", SampleFormat::Signed16, 22050);
        std::ofstream(dir_ / "conf" / "speechd.conf")
            << "LogLevel 1\nLogDir \"" << (dir_ / "log").string() << "\"\nAudioOutputMethod \"alsa\"\n"
            << "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\nDefaultModule espeak-ng\n"
            << "DefaultLanguage \"ja\"\n";
        std::ofstream(dir_ / "conf" / "modules" / "espeak-ng.conf") << "\n";
        std::ofstream(dir_ / "asoundrc") << "pcm.!default { type file slave.pcm \"null\" file \""
                                         << tap_->path().string() << "\" format \"raw\" }\n";
        environment_ = {"ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:" + (dir_ / "asoundrc").string(),
                        "SPEECHD_ADDRESS=" + address()};
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S",
                                     socket().string(), "-C", (dir_ / "conf").string(), "-P",
                                     (dir_ / "pid").string()},
            false, environment_);
        const auto start = Clock::now();
        while (!std::filesystem::exists(socket()) && Clock::now() - start < 5s) {
            std::this_thread::sleep_for(10ms);
        }
        if (!server_->running() || !std::filesystem::exists(socket())) {
            failure_ = "speech-dispatcher did not start";
        }
    }

    const std::string& failure() const { return failure_; }
    std::string address() const { return "unix_socket:" + socket().string(); }
    AudioTap& tap() { return *tap_; }

  private:
    std::filesystem::path socket() const { return dir_ / "speechd.sock"; }

    std::filesystem::path dir_;
    std::unique_ptr<AudioTap> tap_;
    std::vector<std::string> environment_;
    std::unique_ptr<ChildProcess> server_;
    std::string failure_;
};

void throughSpeechDispatcher(Bench& bench) {
    PrivateSpeechDispatcher server(bench.scratch / "speechd");
    if (!server.failure().empty()) {
        std::printf("speechd-key-to-audible-median-ms: n/a (%s)\n", server.failure().c_str());
        return;
    }
    AudioTap& tap = server.tap();
    // The floor: spd_say on a connection kept open, into the same sink.
    SPDConnectionAddress* address = nullptr;
    {
        ::setenv("SPEECHD_ADDRESS", server.address().c_str(), 1);
        char* error = nullptr;
        address = spd_get_default_address(&error);
        std::free(error);
    }
    char* error = nullptr;
    SPDConnection* connection =
        address != nullptr ? spd_open2("ravik-bench", "floor", nullptr, SPD_MODE_THREADED, address, 0, &error)
                           : nullptr;
    std::free(error);
    if (connection == nullptr) {
        std::printf("speechd-open-connection-floor-ms: n/a (no connection)\n");
        return;
    }
    spd_set_language(connection, "ja");
    const auto floorOnce = [&](const std::string& text) -> std::optional<double> {
        const std::size_t before = tap.size();
        const auto start = Clock::now();
        spd_say(connection, SPD_TEXT, text.c_str());
        const auto heard = tap.waitAudible(before, 5s);
        if (!heard) {
            return std::nullopt;
        }
        tap.waitSilence(heard->first, 300ms, 10s);
        return ms(heard->second - start);
    };
    if (!floorOnce(PEER_TEXTS[0])) {  // starts the module; not counted
        std::fprintf(stderr, "speechd: nothing heard from spd_say (log in %s)\n",
                     (bench.scratch / "speechd").c_str());
    }

    PracticeSession session(bench, tap, bench.environment(nullptr, server.address()));
    std::vector<double> floor;
    std::vector<double> ravik;
    if (!session.failed) {
        for (int i = 0; i < SPEECHD_RUNS; ++i) {
            if (const auto t = floorOnce(PEER_TEXTS[static_cast<std::size_t>(i) % PEER_TEXTS.size()])) {
                floor.push_back(*t);
            }
            const KeyFigures key = pressKeys(bench.x, tap, 1, false);
            ravik.insert(ravik.end(), key.audible.begin(), key.audible.end());
        }
    }
    spd_close(connection);
    SPDConnectionAddress__free(address);
    printFigure("speechd-key-to-audible-median-ms", ravik);
    printFigure("speechd-open-connection-floor-ms", floor);
}

/// The espeak-ng command writing WAV to standard output: start to its first audible sample.
void espeakCommand() {
    std::vector<double> times;
    for (int i = 0; i < ESPEAK_RUNS; ++i) {
        const auto start = Clock::now();
        ChildProcess child({"espeak-ng", "-v", "ja", "--stdout",
                            PEER_TEXTS[static_cast<std::size_t>(i) % PEER_TEXTS.size()]},
                           true);
        if (!child.running()) {
            break;
        }
        std::size_t received = 0;
        std::vector<unsigned char> pair;
        unsigned char buffer[4096];
        bool heard = false;
        while (!heard) {
            const ssize_t n = ::read(child.outputFd(), buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            for (ssize_t k = 0; k < n && !heard; ++k, ++received) {
                if (received < 44) {
                    continue;  // the WAV header
                }
                pair.push_back(buffer[k]);
                if (pair.size() == 2) {
                    const auto sample = static_cast<std::int16_t>(pair[0] | (pair[1] << 8));
                    pair.clear();
                    if (std::abs(sample) >= static_cast<int>(bench::AUDIBLE_LEVEL * 32768)) {
                        times.push_back(ms(Clock::now() - start));
                        heard = true;
                    }
                }
            }
        }
    }
    printFigure("espeak-cli-key-to-audible-median-ms", times);
}

/// Where most desktops play: through a real PulseAudio server of the benchmark's own (its own
/// folder and socket, a sink that plays nowhere), heard from that sink's monitor, handed over by
/// parec every millisecond. The times include the server's way from the program's stream through
/// the sink to its monitor, which a sound card's own buffer would replace.
void throughPulseAudio(Bench& bench) {
    test_support::PrivatePulseServer pulse;
    if (!pulse.failure().empty()) {
        std::printf("pulse-idle-cpu-percent: n/a (%s)\n", pulse.failure().c_str());
        return;
    }
    AudioTap tap(bench.scratch / "pulse.fifo", SampleFormat::Float32, RAVIK_RATE);
    pulse.startRecording(tap.path(), 1);
    std::vector<std::string> env{"DISPLAY=" + bench.x.displayName(),
                                 "WAYLAND_DISPLAY=", "SPEECHD_ADDRESS=" + bench.noSpeechd(),
                                 "SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=" + pulse.address()};
    ProgramRun run(bench.program, bench.data, env);
    if (!bench.x.attach("RAVIK", 10s) || !tap.waitAudible(0, 10s)) {
        std::printf("pulse-idle-cpu-percent: n/a (the program opened no window or was not heard)\n");
        return;
    }
    std::this_thread::sleep_for(300ms);
    const std::size_t before = tap.size();
    tapKey(bench.x, XK_1);
    const auto message = tap.waitAudible(before, 5s);
    if (!message || !tap.waitSilence(message->first, 400ms, 30s)) {
        std::printf("pulse-idle-cpu-percent: n/a (no practice message heard)\n");
        bench.x.detach();
        return;
    }
    const KeyFigures keys = pressKeys(bench.x, tap, KEY_RUNS / 2, false);
    printFigure("pulse-key-to-audible-median-ms", keys.audible);
    const KeyFigures paused = pressKeys(bench.x, tap, PAUSE_RUNS / 2, false, LEARNER_PAUSE);
    printFigure("pulse-key-to-audible-after-pause-median-ms", paused.audible);
    bench.x.detach();
    tap.waitSilence(tap.size(), 500ms, 10s);
    // Past the second of silence after which the stream rests.
    std::this_thread::sleep_for(1500ms);
    const double cpuBefore = run.cpuSeconds();
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(IDLE_TIME);
    const double cpu = run.cpuSeconds() - cpuBefore;
    std::printf("pulse-idle-cpu-percent: %.2f\n",
                100.0 * cpu / std::chrono::duration<double>(Clock::now() - idleStart).count());
    std::fflush(stdout);
}

/// Idle CPU in free practice once the practice message has ended and a second more has passed
/// (after which an output may rest): the program's CPU time over IDLE_TIME, in percent.
double idleCpuPercent(Bench& bench, ProgramRun& run, AudioTap& tap) {
    if (!bench.x.attach("RAVIK", 60s) || !tap.waitAudible(0, 30s)) {
        return -1;
    }
    std::this_thread::sleep_for(1s);
    const std::size_t before = tap.size();
    tapKey(bench.x, XK_1);
    const auto message = tap.waitAudible(before, 10s);
    bench.x.detach();
    if (!message || !tap.waitSilence(message->first, 400ms, 60s)) {
        return -1;
    }
    std::this_thread::sleep_for(1500ms);
    const double cpuBefore = run.cpuSeconds();
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(IDLE_TIME);
    return 100.0 * (run.cpuSeconds() - cpuBefore) /
           std::chrono::duration<double>(Clock::now() - idleStart).count();
}

/// The length, in samples, of each key's name as heard, every key after a learner's pause of
/// 2.5 s (long enough for an output to rest in between); 0 for a name not heard.
std::vector<std::size_t> keyNameLengths(Bench& bench, AudioTap& tap) {
    std::vector<std::size_t> lengths;
    if (!bench.x.attach("RAVIK", 10s)) {
        return lengths;
    }
    // The first key after the idle measure is not counted: what it says depends on how long
    // the program has waited.
    bool first = true;
    for (const unsigned long keysym : {XK_g, XK_a, XK_s, XK_d, XK_f, XK_a, XK_s}) {
        std::this_thread::sleep_for(2500ms);
        const std::size_t before = tap.size();
        tapKey(bench.x, keysym);
        const auto heard = tap.waitAudible(before, 5s);
        if (!heard || !tap.waitSilence(heard->first, END_OF_SOUND, 10s)) {
            if (!first) {
                lengths.push_back(0);
            }
            first = false;
            continue;
        }
        const std::vector<float> sound = tap.samples(heard->first, tap.size());
        std::size_t last = 0;
        for (std::size_t i = 0; i < sound.size(); ++i) {
            if (std::fabs(sound[i]) >= bench::AUDIBLE_LEVEL) {
                last = i;
            }
        }
        if (!first) {
            lengths.push_back(last + 1);
        }
        first = false;
    }
    bench.x.detach();
    return lengths;
}

void printPercent(const char* name, double percent) {
    if (percent < 0) {
        std::printf("%s: n/a (the program was not heard, or never fell silent)\n", name);
    } else {
        std::printf("%s: %.2f\n", name, percent);
    }
    std::fflush(stdout);
}

/// Whether the loopback card's playback side is running: ALSA's software mixer has opened it
/// for the program, and a recorder may now open the other side (which takes the format the
/// first side was opened with).
bool cardPlaying() {
    std::ifstream status("/proc/asound/Loopback/pcm0p/sub0/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("state:")) {
            return line.find("RUNNING") != std::string::npos;
        }
    }
    return false;
}

/// Inside the test machine: the program on the kernel's loopback card through ALSA, as where
/// no sound server runs, heard from the card's capture side; and beside it the same program
/// fed silence all the time, through SDL's disk driver, in the same machine.
void insideTheMachine(Bench& bench) {
    std::vector<std::size_t> onCard;
    {
        std::vector<std::string> env{"DISPLAY=" + bench.x.displayName(),
                                     "WAYLAND_DISPLAY=", "SPEECHD_ADDRESS=" + bench.noSpeechd(),
                                     "PULSE_SERVER=unix:/nonexistent/pulse"};
        AudioTap tap(bench.scratch / "card.fifo", SampleFormat::Float32, RAVIK_RATE);
        ProgramRun run(bench.program, bench.data, env);
        const auto start = Clock::now();
        while (!cardPlaying() && Clock::now() - start < 30s) {
            std::this_thread::sleep_for(2ms);
        }
        ChildProcess recorder({"arecord", "-q", "-D", "plughw:Loopback,1,0", "-f", "FLOAT_LE", "-c", "1",
                               "-r", std::to_string(RAVIK_RATE), "-t", "raw", tap.path().string()},
                              false);
        printPercent("alsa-idle-cpu-percent", idleCpuPercent(bench, run, tap));
        onCard = keyNameLengths(bench, tap);
    }
    AudioTap tap(bench.scratch / "disk.fifo", SampleFormat::Float32, RAVIK_RATE);
    ProgramRun run(bench.program, bench.data, bench.environment(&tap, bench.noSpeechd()));
    printPercent("alsa-machine-sdl-disk-idle-cpu-percent", idleCpuPercent(bench, run, tap));
    const std::vector<std::size_t> onDisk = keyNameLengths(bench, tap);
    // Each name as long on the card, woken from its rest, as SDL's disk driver wrote it (within
    // the millisecond to which the start of a sound can be told).
    std::size_t whole = 0;
    for (std::size_t i = 0; i < std::min(onCard.size(), onDisk.size()); ++i) {
        const auto apart = static_cast<long>(onCard[i]) - static_cast<long>(onDisk[i]);
        whole += onCard[i] > 0 && std::labs(apart) <= RAVIK_RATE / 1000 ? 1 : 0;
    }
    std::printf("alsa-key-names-heard-whole-after-pauses: %zu of %zu\n", whole, onDisk.size());
    std::fflush(stdout);
}

/// The sound card driven through ALSA, where no sound server runs. This machine has no sound
/// card: this bench runs itself inside the tests' virtual machine with the kernel's loopback
/// card. That machine is emulated where KVM cannot run it, every instruction costing several
/// times what it costs here; so its figures stand beside each other, not beside this
/// machine's.
void onTheCard(const std::string& program) {
    test_support::vm::Command command;
    command.arguments = {std::filesystem::read_symlink("/proc/self/exe").string(), program};
    command.environment = {{"RAVIK_BENCH_ONLY", "alsa"},
                           {"RAVIK_IN_ALSA_VM", "1"},
                           {"PATH", "/usr/bin:/bin:/usr/sbin:/sbin"},
                           {"HOME", "/tmp"},
                           {"LANG", "C.UTF-8"}};
    test_support::vm::Machine machine;
    machine.modules = {"snd-aloop index=0 pcm_substreams=1"};
    machine.cpus = 2;
    machine.limit = 300s;
    const test_support::vm::MachineRun run = test_support::vm::runInMachine(command, machine);
    if (!run.unavailable.empty() || !run.failure.empty()) {
        std::printf("alsa-idle-cpu-percent: n/a (%s)\n",
                    (run.unavailable.empty() ? run.failure : run.unavailable).c_str());
        return;
    }
    std::printf("%s", run.out.c_str());
    std::printf("alsa-machine: %s\n", run.accelerator.c_str());
    std::fflush(stdout);
}

/// Romaji input in the words challenge: the key that completes a kana (the a of "ka") to the
/// first audible sample of that kana, each after the k before it has been echoed and has ended.
void romajiKana(Bench& bench) {
    const std::filesystem::path data = bench.scratch / "words-data";
    std::filesystem::create_directories(data);
    std::filesystem::copy_file(bench.data / "ravik.dat", data / "ravik.dat",
                               std::filesystem::copy_options::overwrite_existing);
    {
        // Two words of 30 か each (Shift JIS 82 A9), time and errors enough for every run.
        std::string word;
        for (int i = 0; i < 30; ++i) {
            word += "\x82\xA9";
        }
        std::ofstream file(data / "RAVIKw01.MON", std::ios::binary);
        file << "ka\n999\n99\n" << word << "\n" << word << "\n";
    }
    AudioTap tap(bench.scratch / "words.fifo", SampleFormat::Float32, RAVIK_RATE);
    ProgramRun run(bench.program, data, bench.environment(&tap, bench.noSpeechd()));
    const auto title = tap.waitAudible(0, 10s);
    if (!title || !bench.x.attach("RAVIK", 5s)) {
        std::printf("romaji-key-to-audible-median-ms: n/a (the program did not start or speak here)\n");
        return;
    }
    std::this_thread::sleep_for(300ms);
    std::size_t before = tap.size();
    tapKey(bench.x, XK_7);
    const auto opening = tap.waitAudible(before, 5s);
    if (!opening || !tap.waitSilence(opening->first, 700ms, 60s)) {
        bench.x.detach();
        std::printf("romaji-key-to-audible-median-ms: n/a (the words challenge did not start)\n");
        return;
    }
    const char* keyRuns = std::getenv("RAVIK_BENCH_KEY_RUNS");
    const int runs = std::min(keyRuns != nullptr ? std::atoi(keyRuns) : 40, 59);
    std::vector<double> times;
    std::mt19937 random(5);
    for (int i = 0; i < runs; ++i) {
        before = tap.size();
        tapKey(bench.x, XK_k);
        if (const auto echo = tap.waitAudible(before, 3s)) {
            tap.waitSilence(echo->first, END_OF_SOUND, 10s);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 12'000));
        before = tap.size();
        const auto pressed = Clock::now();
        bench.x.key(XK_a, true);
        const auto heard = tap.waitAudible(before, 3s);
        bench.x.key(XK_a, false);
        if (!heard) {
            continue;
        }
        times.push_back(ms(heard->second - pressed));
        // The last kana of a word is followed by the word: its end is waited for too.
        tap.waitSilence(heard->first, i % 30 == 29 ? 700ms : END_OF_SOUND, 20s);
    }
    bench.x.detach();
    printFigure("romaji-key-to-audible-median-ms", times);
}

void copyShippedData(const std::filesystem::path& to) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(RAVIK_DATA_DIR)) {
        const std::string name = entry.path().filename().string();
        if (name == "ravik.dat" || name == "KEYFUNC.def" || name.ends_with(".MON")) {
            std::filesystem::copy_file(entry.path(), to / name);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : RAVIK_BINARY;
    char pattern[] = "/tmp/ravik-bench-device-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const std::filesystem::path scratch = pattern;
    copyShippedData(scratch / "data");
    // RAVIK_BENCH_ONLY=speechd (or builtin, outline, startup, words, pulse, alsa) runs one part, when
    // looking into it.
    const char* onlyVariable = std::getenv("RAVIK_BENCH_ONLY");
    const std::string only = onlyVariable != nullptr ? onlyVariable : "";
    const bool inMachine = std::getenv("RAVIK_IN_ALSA_VM") != nullptr;
    {
        XSession x;
        if (!x.failure().empty()) {
            std::printf("key-to-audible-median-ms: n/a (%s)\n", x.failure().c_str());
        } else {
            Bench bench{program, RAVIK_BENCH_PRELOAD,
                        scratch, scratch / "data",
                        x,       settingsFolder(scratch, "config-bitmap", "[window]\nglyphs = bitmap\n")};
            const auto wanted = [&](const char* part) { return only.empty() || only == part; };
            std::size_t blockBytes = 0;
            if (wanted("builtin")) {
                builtInVoice(bench, blockBytes);
            }
            if (wanted("builtin") || wanted("keyboards")) {
                onEveryKeyboard(bench);
            }
            if (wanted("outline")) {
                outlineFrames(bench);
            }
            if (wanted("startup")) {
                startUp(bench);
            }
            if (wanted("words")) {
                romajiKana(bench);
            }
            if (wanted("builtin")) {
                underLoad(bench, blockBytes);
            }
            if (wanted("speechd")) {
                throughSpeechDispatcher(bench);
            }
            if (wanted("pulse")) {
                throughPulseAudio(bench);
            }
            if (inMachine) {
                insideTheMachine(bench);
            }
        }
    }
    if (inMachine) {
        std::filesystem::remove_all(scratch);
        return 0;
    }
    if (only.empty() || only == "alsa") {
        onTheCard(program);
    }
    espeakCommand();
    if (std::getenv("RAVIK_BENCH_KEEP") == nullptr) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    return 0;
}
