// A key script of any bytes through the headless runner's parser: it either names a bad line
// that exists or gives steps whose lines only go forward and stay inside the script, whose keys
// are PC-9801 key codes, and whose clock moves stay within the documented bound.

#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "programs/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::asText(data, size));
    int lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    if (!text.empty() && text.back() != '\n') {
        ++lines;
    }
    std::istringstream input(text);
    try {
        const auto steps = runner::parseScript(input);
        int previous = 0;
        for (const auto& step : steps) {
            FUZZ_CHECK(step.line >= previous);
            FUZZ_CHECK(step.line >= 1 && step.line <= lines);
            previous = step.line;
            if (const auto* key = std::get_if<runner::KeyCommand>(&step.command)) {
                FUZZ_CHECK(key->keyCode <= 0x7F);
            }
            if (const auto* clock = std::get_if<runner::ClockCommand>(&step.command)) {
                FUZZ_CHECK(clock->seconds >= 0 && clock->seconds <= runner::CLOCK_STEP_MAX_SECONDS);
            }
        }
    } catch (const runner::ScriptError& error) {
        FUZZ_CHECK(error.line() >= 1 && error.line() <= lines);
    }
    return 0;
}
