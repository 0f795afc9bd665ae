// key-to-announce-median-ms / -p99-ms: from a key entering the buffer to the end of its
// announcement (panels drawn, speech queued), over 10,000 keys on the headless machine.
// startup-to-title-speech-ms: from starting the real program to its title's speak request.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/key_announcer.h"
#include "app/panels.h"
#include "app/service_objects.h"
#include "platform/headless/headless_machine.h"
#include "platform/pc98_keyboard.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

void keyToAnnounce() {
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(RAVIK_DATA_DIR);
    platform::HeadlessMachine hardware;
    platform::Machine machine = hardware.machine();
    ServiceObjects services(machine);
    Console console(hardware.keys);
    Panels panels(console);
    KeyNameTable names;
    names.loadKeyNames();
    KeyAnnouncer announcer(hardware.keys, panels, names);
    std::filesystem::current_path(previous);

    std::vector<std::uint8_t> keys;
    for (const auto& key : platform::pc98::allKeys()) {
        if (platform::pc98::entersKeyBuffer(key.keyCode)) keys.push_back(key.keyCode);
    }
    const std::uint8_t states[] = {0, platform::SHIFT_STATUS_SHIFT, platform::SHIFT_STATUS_CTRL,
                                   platform::SHIFT_STATUS_KANA, platform::SHIFT_STATUS_CAPS | platform::SHIFT_STATUS_SHIFT};
    std::mt19937 random(1);
    std::vector<double> times;
    constexpr int KEYS = 10'000;
    times.reserve(KEYS);
    for (int i = 0; i < KEYS; ++i) {
        hardware.keys.pressKey(keys[random() % keys.size()], states[random() % std::size(states)]);
        const auto start = Clock::now();
        announcer.announceKey(std::string_view("a"));
        times.push_back(milliseconds(Clock::now() - start));
        if (hardware.log.events().size() > 10'000) hardware.log.clear();
    }
    std::printf("key-to-announce-median-ms: %.4f\n", percentile(times, 0.5));
    std::printf("key-to-announce-p99-ms: %.4f\n", percentile(times, 0.99));
}

/// One start of the probe; the time until it reports the title's speak request, or < 0.
double startOnce(const std::string& dataFolder) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const std::string fdSetting = "RAVIK_PROBE_FD=" + std::to_string(fds[1]);
    std::vector<std::string> environment{fdSetting};
    for (char** e = environ; *e != nullptr; ++e) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = RAVIK_STARTUP_PROBE;
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addchdir_np(&actions, dataFolder.c_str());
    pid_t child = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    double result = -1;
    char byte = 0;
    pollfd ready{fds[0], POLLIN, 0};
    if (spawned == 0 && ::poll(&ready, 1, 10'000) == 1 && ::read(fds[0], &byte, 1) == 1) {
        result = milliseconds(Clock::now() - start);
    }
    ::close(fds[0]);
    if (spawned == 0) {
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    return result;
}

void startupToTitle() {
    if (std::getenv("DISPLAY") == nullptr) {
        std::printf("startup-to-title-speech-ms: n/a (no display; ./bench.sh runs this under a virtual X server)\n");
        return;
    }
    // Speech needs an audio device; where the machine has none, SDL's dummy driver stands in so
    // that the speech engine starts as it would with a sound card.
    const char* audioDriver = std::getenv("SDL_AUDIODRIVER");
    if (audioDriver == nullptr) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        const double t = startOnce(RAVIK_DATA_DIR);
        if (t >= 0) times.push_back(t);
    }
    if (times.empty()) {
        std::printf("startup-to-title-speech-ms: n/a (the program did not start here)\n");
        return;
    }
    std::printf("startup-to-title-speech-ms: %.1f\n", percentile(times, 0.5));
    std::printf("startup-audio-driver: %s\n", std::getenv("SDL_AUDIODRIVER"));
}

}  // namespace

int main() {
    keyToAnnounce();
    startupToTitle();
    return 0;
}
