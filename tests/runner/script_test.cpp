/*
 * Checks how script text becomes steps, without running the program. A script goes through a
 * string stream into parseScript, which gives either a list of steps, each with its line number
 * and one command, or a ScriptError with the line at fault. The parser follows the caps and kana
 * locks from line to line, so whether a type command is accepted depends on the lines before it.
 */
#include "programs/headless/script.h"

#include <gtest/gtest.h>

#include <sstream>

using runner::parseScript;
using runner::ScriptError;

namespace {

// Lines count from 1, so 0 is free to mean that the script was accepted.
int errorLine(const std::string& script) {
    std::istringstream input(script);
    try {
        parseScript(input);
    } catch (const ScriptError& error) {
        return error.line();
    }
    return 0;
}

}  // namespace

TEST(Script, ReadsEveryCommand) {
    std::istringstream input(
        "# comment\n\nkey ESC SHIFT\nkey 0x1D CTRL GRPH\nkey KP,\ntype ab\ncaps on\nkana on\ntype ｱ\nclock "
        "+5\nsnap x.png\n");
    const auto steps = parseScript(input);
    ASSERT_EQ(steps.size(), 10u);
    const auto& esc = std::get<runner::KeyCommand>(steps[0].command);
    EXPECT_EQ(esc.keyCode, 0x00);
    EXPECT_EQ(esc.heldKeys, 0x01);
    EXPECT_EQ(steps[0].line, 3);
    // Held keys are combined as bits of one value.
    EXPECT_EQ(std::get<runner::KeyCommand>(steps[1].command).heldKeys, 0x18);
    EXPECT_EQ(std::get<runner::KeyCommand>(steps[2].command).keyCode, 0x4F);
    EXPECT_EQ(std::get<runner::TypeCommand>(steps[4].command).charCode, 'b');
    // Half-width ｱ is the single byte B1 in Shift JIS.
    EXPECT_EQ(std::get<runner::TypeCommand>(steps[7].command).charCode, 0xB1);
    EXPECT_EQ(std::get<runner::ClockCommand>(steps[8].command).seconds, 5);
    EXPECT_EQ(std::get<runner::SnapCommand>(steps[9].command).file, "x.png");
}

TEST(Script, KeyNamesCoverTheKeyboard) {
    const std::pair<const char*, std::uint8_t> names[] = {
        {"ESC", 0x00}, {"1", 0x01},   {"0", 0x0A},    {"YEN", 0x0D},   {"Q", 0x10},      {"A", 0x1D},
        {"Z", 0x29},   {"M", 0x2F},   {"_", 0x33},    {"SPACE", 0x34}, {"ROLLUP", 0x36}, {"HOME", 0x3E},
        {"KP7", 0x42}, {"KP0", 0x4E}, {"KP.", 0x50},  {"NFER", 0x51},  {"VF5", 0x56},    {"STOP", 0x60},
        {"F1", 0x62},  {"F10", 0x6B}, {"0x7F", 0x7F},
    };
    for (const auto& [name, code] : names) {
        EXPECT_EQ(runner::keyCodeByName(name), code) << name;
    }
    // Names are case-sensitive, and 0x80 is one past the highest code accepted.
    for (const char* bad : {"F11", "F0", "VF6", "0x80", "a", "ENTER", ""}) {
        EXPECT_FALSE(runner::keyCodeByName(bad)) << bad;
    }
}

TEST(Script, ErrorsNameTheirLine) {
    EXPECT_EQ(errorLine("key A\nkey NOPE\n"), 2);
    EXPECT_EQ(errorLine("key A SUPER\n"), 1);
    EXPECT_EQ(errorLine("dance\n"), 1);
    EXPECT_EQ(errorLine("caps maybe\n"), 1);
    EXPECT_EQ(errorLine("clock 5\n"), 1);
    EXPECT_EQ(errorLine("clock +x\n"), 1);
    // A move the calendar cannot hold is refused, not wrapped round.
    EXPECT_EQ(errorLine("key A\nclock +9223372036854775807\n"), 2);
    EXPECT_EQ(errorLine("clock +99999999999999999999\n"), 1);
    // The largest move is 3155760000 seconds, 100 years of 365.25 days; one second more is
    // refused.
    EXPECT_EQ(errorLine("clock +3155760001\n"), 1);
    EXPECT_EQ(errorLine("clock +3155760000\n"), 0);
    EXPECT_EQ(errorLine("clock +-5\n"), 1);  // found by fuzz_headless_script: the clock went back
    // Kana characters need the kana lock, and full-width text no key types at all.
    EXPECT_EQ(errorLine("type ｱ\n"), 1);
    EXPECT_EQ(errorLine("kana on\ntype a\n"), 2);
    EXPECT_EQ(errorLine("type ア\n"), 1);
    EXPECT_EQ(errorLine("key A\n\n# fine\ntype ok\n"), 0);
    EXPECT_EQ(errorLine("early\nkey A\nearly now\n"), 3);
}

TEST(Script, ACharacterNoKeyTypesIsNamedWholeInTheMessage) {
    // A full-width character is two bytes in Shift JIS; the message names the character, not its
    // first byte.
    std::istringstream input("key A\ntype aア\n");
    try {
        parseScript(input);
        FAIL() << "the script was taken";
    } catch (const runner::ScriptError& error) {
        EXPECT_STREQ(error.what(), "line 2: no key types 'ア' with caps off and kana off");
    }
}
