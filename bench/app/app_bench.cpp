// key-to-announce-headless-median-ms / -p99-ms: from a key entering the buffer to the end of
// its announcement (panels drawn, speech queued), over 10,000 keys on the headless machine: the
// program's own share of a key's latency, before any device. What the learner hears and sees
// is timed at the devices by ravik-bench-device.
// keyboard-profiles: how many keyboards have every shipped level passable on that keyboard.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/lesson_check.h"
#include "keyboard/keyboard_profile.h"
#include "programs/ravik/data_folder.h"

#include "app/key_announcer.h"
#include "app/panels.h"
#include "app/service_objects.h"
#include "devices/headless/headless_machine.h"
#include "platform/pc98_keyboard.h"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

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
        if (platform::pc98::entersKeyBuffer(key.keyCode))
            keys.push_back(key.keyCode);
    }
    const std::uint8_t states[] = {0, platform::SHIFT_STATUS_SHIFT, platform::SHIFT_STATUS_CTRL,
                                   platform::SHIFT_STATUS_KANA,
                                   platform::SHIFT_STATUS_CAPS | platform::SHIFT_STATUS_SHIFT};
    std::mt19937 random(1);
    std::vector<double> times;
    constexpr int KEYS = 10'000;
    times.reserve(KEYS);
    for (int i = 0; i < KEYS; ++i) {
        hardware.keys.pressKey(keys[random() % keys.size()], states[random() % std::size(states)]);
        const auto start = Clock::now();
        announcer.announceKey(std::string_view("a"));
        times.push_back(milliseconds(Clock::now() - start));
        if (hardware.log.events().size() > 10'000)
            hardware.log.clear();
    }
    std::printf("key-to-announce-headless-median-ms: %.4f\n", percentile(times, 0.5));
    std::printf("key-to-announce-headless-p99-ms: %.4f\n", percentile(times, 0.99));
}

/// Keyboards whose every shipped level is passable on that keyboard: each keyboard's folder
/// seeded as the ravik command seeds it, then the lesson check with that keyboard's keys finds
/// nothing that stops a learner (the start-up check's rule) and every kind it offers has levels.
void keyboardProfiles() {
    int passable = 0;
    std::string failing;
    for (const auto kind :
         {platform::KeyboardKind::PC98, platform::KeyboardKind::JIS, platform::KeyboardKind::US}) {
        const keyboard::KeyboardProfile& profile = keyboard::KeyboardProfile::of(kind);
        char pattern[] = "/tmp/ravik-bench-keyboard-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            continue;
        }
        const std::filesystem::path folder = pattern;
        const auto problems = ravik_launcher::seedKeyboardFolder(RAVIK_DATA_DIR, folder, kind);
        const lesson_check::Report report = lesson_check::checkDataFolder(folder, nullptr, profile);
        if (problems.empty() && !report.blocked()) {
            ++passable;
        } else {
            failing += " " + std::string(profile.name());
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::printf("keyboard-profiles: %d\n", passable);
    if (!failing.empty()) {
        std::fprintf(stderr, "keyboards with a level that is not passable:%s\n", failing.c_str());
    }
}

}  // namespace

int main() {
    keyToAnnounce();
    keyboardProfiles();
    return 0;
}
