// What a user sees when asking a program for help or its version, or giving it a wrong option:
// the same for every installed program, in English and in Japanese.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

using test_support::runProgram;

// The two names differ for the launcher: the test starts the file ravik-launcher, but its messages
// must call it ravik. So binary goes into paths and failure notes, and command into the expected
// text.
struct Installed {
    const char* command;  ///< the name a user types
    const char* binary;   ///< the file in the build tree
};

// ravik-launcher is installed as the ravik command and hands these to the program.
const std::vector<Installed> PROGRAMS{
    {"ravik", "ravik"},
    {"ravik", "ravik-launcher"},
    {"ravik-headless", "ravik-headless"},
    {"ravik-speak", "ravik-speak"},
    {"ravik-check", "ravik-check"},
    {"ravik-level", "ravik-level"},
};

std::string pathOf(const Installed& program) {
    return std::string(RAVIK_BIN_DIR) + "/" + program.binary;
}

// Counts newline characters, not pieces of text: "a\nb" gives 1 and an unfinished "a" gives 0. A
// count of one below therefore also requires that the message ends its line.
std::size_t lines(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += c == '\n' ? 1 : 0;
    }
    return count;
}

/// English whatever the machine's locale.
const std::vector<std::pair<std::string, std::string>> ENGLISH{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}};
/// Japanese without a Japanese locale installed: GNU gettext follows LANGUAGE under C.UTF-8.
const std::vector<std::pair<std::string, std::string>> JAPANESE{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "ja"}};

// The space after the command name matters: without it, "Usage: ravik-speak" would pass as the
// usage of ravik. Standard error must stay empty, so help can be piped without stray messages.
TEST(CommandLineConventions, HelpPrintsTheUsageOnStandardOutputAndSucceeds) {
    for (const auto& program : PROGRAMS) {
        const auto run = runProgram(pathOf(program), {"--help"}, ENGLISH);
        EXPECT_EQ(run.status, 0) << program.binary;
        EXPECT_TRUE(run.out.starts_with(std::string("Usage: ") + program.command + " "))
            << program.binary << run.out;
        EXPECT_EQ(run.err, "") << program.binary;
    }
}

// The whole output is compared, so the number here has to be raised together with the programs'
// version.
TEST(CommandLineConventions, VersionNamesTheProgramAndTheRelease) {
    for (const auto& program : PROGRAMS) {
        const auto run = runProgram(pathOf(program), {"--version"}, ENGLISH);
        EXPECT_EQ(run.status, 0) << program.binary;
        EXPECT_EQ(run.out, std::string(program.command) + " (RAVIK) 1.21\n") << program.binary;
    }
}

// Only the start of the message is compared here; the hint that follows it is spelled out in the
// Japanese test below. Standard output must stay empty, so a script reading it never takes the
// error for a result.
TEST(CommandLineConventions, AWrongOptionIsOneLineOnStandardErrorAndStatusTwo) {
    for (const auto& program : PROGRAMS) {
        const auto run = runProgram(pathOf(program), {"--no-such-option"}, ENGLISH);
        EXPECT_EQ(run.status, 2) << program.binary;
        EXPECT_EQ(run.out, "") << program.binary;
        EXPECT_EQ(lines(run.err), 1u) << program.binary << ": " << run.err;
        EXPECT_TRUE(run.err.starts_with(std::string(program.command) + ": unknown option --no-such-option"))
            << program.binary << ": " << run.err;
    }
}

// The launcher must give the same text as the program itself, down to the "ravik:" prefix, so one
// expected string serves both.
TEST(CommandLineConventions, AWrongSettingValueOnTheCommandLineIsAUsageError) {
    for (const char* binary : {"ravik", "ravik-launcher"}) {
        const auto run =
            runProgram(std::string(RAVIK_BIN_DIR) + "/" + binary, {"--sound-volume=loud"}, ENGLISH);
        EXPECT_EQ(run.status, 2) << binary;
        EXPECT_EQ(
            run.err,
            "ravik: --sound-volume: \"loud\" is not a whole number from 0 to 100 (ravik --help lists the "
            "options)\n")
            << binary;
    }
}

TEST(CommandLineConventions, UnderAJapaneseLocaleTheMessagesAreJapanese) {
    for (const auto& program : PROGRAMS) {
        const auto help = runProgram(pathOf(program), {"--help"}, JAPANESE);
        EXPECT_TRUE(help.out.starts_with(std::string("使い方: ") + program.command))
            << program.binary << help.out;
        const auto wrong = runProgram(pathOf(program), {"--no-such-option"}, JAPANESE);
        EXPECT_EQ(wrong.err, std::string(program.command) + ": 不明なオプションです: --no-such-option (" +
                                 program.command + " --help でオプションの一覧を表示します)\n")
            << program.binary;
    }
}

TEST(CommandLineConventions, TheRunningProgramsSpeechLinesFollowTheLocaleToo) {
    // What RAVIK says on standard error once it runs, beside the settings file's problems.
    const test_support::ScratchDirectory home("ravik-speech-lines");
    // Keeps the run apart from the developer's machine: empty XDG variables count as unset, so the
    // defaults fall under the scratch HOME; SDL's dummy drivers need no display or sound card; and
    // the speech address names a socket that does not exist, which brings about the message being
    // tested.
    const std::vector<std::pair<std::string, std::string>> common{
        {"HOME", home.path().string()}, {"XDG_CONFIG_HOME", ""},
        {"XDG_DATA_HOME", ""},          {"SDL_VIDEODRIVER", "dummy"},
        {"SDL_AUDIODRIVER", "dummy"},   {"SPEECHD_ADDRESS", "unix_socket:/nonexistent/ravik-speechd.sock"}};
    // Works on a copy of common, so the two runs differ in LANGUAGE alone.
    const auto withLanguage = [&](const char* language) {
        auto environment = common;
        environment.insert(environment.end(), {{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", language}});
        return environment;
    };
    const std::string launcher = std::string(RAVIK_BIN_DIR) + "/ravik-launcher";
    // The program keeps running silently: the time limit ends it.
    const auto english =
        runProgram(launcher, {"--voice", "speechd"}, withLanguage(""), std::chrono::milliseconds(1500));
    // Searched for instead of compared whole, as other lines may stand beside it. The exit status
    // is left unchecked because the time limit, not the program, ends the run.
    EXPECT_NE(english.err.find("ravik: speech-dispatcher is not running; RAVIK runs without speech\n"),
              std::string::npos)
        << english.err;
    const auto japanese =
        runProgram(launcher, {"--voice", "speechd"}, withLanguage("ja"), std::chrono::milliseconds(1500));
    EXPECT_NE(japanese.err.find("ravik: speech-dispatcher が動いていません。RAVIK は音声なしで動きます\n"),
              std::string::npos)
        << japanese.err;
}

TEST(CommandLineConventions, AJapaneseLocaleAloneIsEnough) {
    // LANG=ja_JP.UTF-8, as a Japanese desktop sets it, where that locale is installed.
    if (std::system("locale -a 2>/dev/null | grep -qi '^ja_JP.utf-\\?8$'") != 0) {
        GTEST_SKIP() << "the ja_JP.UTF-8 locale is not installed (scripts/install-deps.sh --test makes it)";
    }
    // LC_ALL and LANGUAGE are blanked because either would take precedence over LANG. With no
    // arguments ravik-speak stops at a usage error, which gives a message to check without loading
    // a voice.
    const auto run = runProgram(std::string(RAVIK_BIN_DIR) + "/ravik-speak", {},
                                {{"LC_ALL", ""}, {"LANGUAGE", ""}, {"LANG", "ja_JP.UTF-8"}});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(
        run.err,
        "ravik-speak: テキストが指定されていません (ravik-speak --help でオプションの一覧を表示します)\n");
}

TEST(CommandLineConventions, ATextThatIsNotUtf8IsAUsageErrorThatNamesSjis) {
    // "ホーム" in Shift JIS, as a teacher pastes it from a question file and forgets --sjis.
    const std::string sjisHome = "\x83\x7a\x81\x5b\x83\x80";
    const std::string speak = std::string(RAVIK_BIN_DIR) + "/ravik-speak";
    // The first text is valid and only the second is not: its first byte, 0x83, can only continue
    // a UTF-8 character, never begin one. Empty output then shows that all texts are checked
    // before the first is handled.
    for (const char* action : {"--reading", "--phonemes"}) {
        const auto run = runProgram(speak, {action, "ｶﾅ", sjisHome}, ENGLISH);
        EXPECT_EQ(run.status, 2) << action;
        EXPECT_EQ(run.out, "") << action << ": nothing is read before the error";
        EXPECT_EQ(run.err,
                  "ravik-speak: a text is not UTF-8 (give --sjis before Shift JIS texts) (ravik-speak --help "
                  "lists the options)\n")
            << action;
    }
    // The same bytes pass once --sjis stands before them, and the reading comes out in UTF-8
    // although the input was Shift JIS.
    const auto withSjis = runProgram(speak, {"--sjis", "--reading", sjisHome}, ENGLISH);
    EXPECT_EQ(withSjis.status, 0);
    EXPECT_EQ(withSjis.out, "ホーム\n");
}

}  // namespace
