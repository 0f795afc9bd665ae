// key-to-braille-median-ms / -p99-ms: from a key given to the program (free practice on the
// headless machine, the braille line through BrlAPI) until a real brltty writes the key's cells
// to its virtual display, which this program plays (40 cells). Beside it, as the floor the
// server sets, text-to-braille-median-ms: from an utterance handed to the braille output
// directly until its cells reach the display.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "devices/braille/braille_key_buffer.h"
#include "devices/braille/braille_service.h"
#include "devices/braille/braille_speech_driver.h"
#include "devices/headless/headless_machine.h"
#include "platform/event_pump.h"
#include "platform/pc98_keyboard.h"
#include "tests/braille/braille_expectation.h"
#include "tests/braille/braille_text_cases.h"
#include "tests/support/virtual_braille_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::size_t CELLS = 40;
// Samples wanted for each figure; a run that collects fewer prints none.
constexpr int KEYS = 200;

double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

/// Waits for a line that begins with these cells; false after a second without one.
bool waitForStart(test_support::VirtualBrailleDisplay& display, const reading::BrailleCells& start) {
    const auto deadline = Clock::now() + 1s;
    while (Clock::now() < deadline) {
        const auto line =
            display.nextLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        if (line && std::equal(start.begin(), start.end(), line->begin())) {
            return true;
        }
    }
    return false;
}

platform::BrlapiConnectionOptions optionsFor(const test_support::VirtualBrailleDisplay& display) {
    platform::BrlapiConnectionOptions options;
    options.host = display.brlapiHost();
    options.auth = display.brlapiAuth();
    options.retryInterval = 50ms;
    return options;
}

bool waitConnected(const platform::BrlapiBrailleOutput& output) {
    const auto deadline = Clock::now() + 3s;
    while (!output.connected() && Clock::now() < deadline) {
        std::this_thread::sleep_for(2ms);
    }
    // Asked once more, so a connection made during the last sleep still counts.
    return output.connected();
}

void keyToBraille(test_support::VirtualBrailleDisplay& display) {
    const auto output = platform::makeBrailleOutput(true, optionsFor(display));
    if (!waitConnected(*output)) {
        std::fprintf(stderr, "ravik-bench-braille: the braille output did not connect\n");
        return;
    }
    platform::HeadlessMachine hardware;
    platform::BrailleSpeechDriver speech(hardware.speech, *output);
    platform::BrailleKeyBuffer keys(hardware.keys, *output);
    // The letters a and b: each key's line begins with the foreign-letter sign, its letter and a
    // blank, so consecutive lines always differ.
    const reading::BrailleCells letterA{reading::cellOfDots("56"), reading::cellOfDots("1"), 0};
    const reading::BrailleCells letterB{reading::cellOfDots("56"), reading::cellOfDots("12"), 0};
    std::vector<double> times;
    int given = 0;
    Clock::time_point pressed;
    hardware.keys.setWaitHook([&](platform::HeadlessKeyboard& k) {
        if (given == 0) {
            k.pressKey(platform::pc98::KEY_1);  // free practice
        } else {
            if (given > 1) {
                if (!waitForStart(display, given % 2 == 0 ? letterA : letterB)) {
                    std::fprintf(stderr, "ravik-bench-braille: a key's cells never reached the display\n");
                    throw platform::PowerOff{};
                }
                times.push_back(milliseconds(Clock::now() - pressed));
            }
            if (given > KEYS) {
                throw platform::PowerOff{};
            }
            pressed = Clock::now();
            k.pressKey(given % 2 == 1 ? platform::pc98::KEY_A : platform::pc98::KEY_B);
        }
        ++given;
        if (hardware.log.events().size() > 10'000) {
            hardware.log.clear();
        }
    });
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(RAVIK_DATA_DIR);
    const platform::Machine plain = hardware.machine();
    platform::Machine machine{plain.screen, plain.events, keys, plain.beeper, speech, plain.clock};
    try {
        ServiceObjects services(machine);
        Ravik program(machine);
        if (const auto ran = program.run("/opt/ravik/ravik"); !ran) {
            std::fprintf(stderr, "ravik-bench-braille: %s\n", ran.failure().message.c_str());
        }
    } catch (const platform::PowerOff&) {
    }
    std::filesystem::current_path(previous);
    if (times.size() < KEYS) {
        return;
    }
    std::printf("key-to-braille-median-ms: %.2f\n", percentile(times, 0.5));
    std::printf("key-to-braille-p99-ms: %.2f\n", percentile(times, 0.99));
}

void textToBraille(test_support::VirtualBrailleDisplay& display) {
    const auto output = platform::makeBrailleOutput(true, optionsFor(display));
    if (!waitConnected(*output)) {
        return;
    }
    const reading::BrailleCells letterA{reading::cellOfDots("56"), reading::cellOfDots("1"), 0};
    const reading::BrailleCells letterB{reading::cellOfDots("56"), reading::cellOfDots("12"), 0};
    std::vector<double> times;
    for (int i = 0; i < KEYS; ++i) {
        const auto start = Clock::now();
        output->keyTaken();
        output->say(i % 2 == 0 ? "a" : "b");
        if (!waitForStart(display, i % 2 == 0 ? letterA : letterB)) {
            return;
        }
        times.push_back(milliseconds(Clock::now() - start));
    }
    std::printf("text-to-braille-median-ms: %.2f\n", percentile(times, 0.5));
}

}  // namespace

/// braille-texts-right: of the fixed program and teacher texts, how many the translator writes
/// exactly as the cells written by hand by the rules (braille-texts: how many there are).
void textsRight() {
    auto translator = platform::makeKanaBrailleTranslator();
    if (!translator) {
        std::fprintf(stderr, "ravik-bench-braille: no liblouis Japanese table: no braille-texts-right\n");
        return;
    }
    std::size_t right = 0;
    for (const test_support::BrailleTextCase& c : test_support::BRAILLE_TEXT_CASES) {
        const auto expected = test_support::expectedCells(c.expected);
        if (expected && translator->translate(c.text) == *expected) {
            ++right;
        } else {
            std::fprintf(stderr, "ravik-bench-braille: not as expected: %.*s\n",
                         static_cast<int>(c.text.size()), c.text.data());
        }
    }
    std::printf("braille-texts: %zu\nbraille-texts-right: %zu\n", test_support::BRAILLE_TEXT_CASES.size(),
                right);
}

int main() {
    textsRight();
    auto display = test_support::VirtualBrailleDisplay::start(CELLS);
    if (!display) {
        std::fprintf(stderr, "ravik-bench-braille: no braille figures: %s\n",
                     display.failure().message.c_str());
        return 0;
    }
    keyToBraille(**display);
    textToBraille(**display);
    return 0;
}
