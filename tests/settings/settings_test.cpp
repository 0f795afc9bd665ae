// The settings as a user gives them: in the settings file, on the command line, or both.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/command_line.h"
#include "settings/first_start.h"
#include "settings/settings_file.h"
#include "tests/support/result_assertions.h"
#include "tests/support/scratch_directory.h"

namespace {

using settings::ColourSet;
using settings::Settings;
using settings::Voice;
using settings::WindowMode;

// Hands the arguments to the parser without a program name in front, unlike LoadSettings::load,
// which puts one there because loadSettings takes a whole argv.
settings::CommandLineSettings parse(std::vector<const char*> arguments) {
    return settings::parseCommandLine(arguments);
}

// Applies the parsed values to default Settings, so a field the arguments do not set still holds
// its default. A parse error is recorded as a failure but does not stop the test: the caller still
// gets a Settings to check.
Settings fromCommandLine(std::vector<const char*> arguments) {
    const auto parsed = parse(std::move(arguments));
    EXPECT_EQ(parsed.error, "");
    Settings result;
    parsed.applyTo(result);
    return result;
}

// One value an option must accept. The check is a predicate because the fields differ in type:
// enums, numbers, an optional, strings and flags.
struct GoodValue {
    const char* option;
    const char* value;
    std::function<bool(const Settings&)> holds;
};

// Each row is parsed twice, as two arguments and as one joined with "=", and both must give the
// same setting.
TEST(SettingsCommandLine, EveryOptionTakesItsValuesBothWays) {
    // The rows take in both ends of the number ranges (-100 and 100 for the rate, 0 and 100 for
    // the speech volume), a leading plus sign, "yes" as another word for "on", and values in other
    // letter case such as SPEECHD. A rate of "default" is no number at all: the optional is left
    // empty, which differs from a rate of 0.
    const std::vector<GoodValue> cases{
        {"--voice", "builtin", [](const Settings& s) { return s.voice == Voice::Builtin; }},
        {"--voice", "SPEECHD", [](const Settings& s) { return s.voice == Voice::Speechd; }},
        {"--voice", "none", [](const Settings& s) { return s.voice == Voice::None; }},
        {"--voice", "auto", [](const Settings& s) { return s.voice == Voice::Auto; }},
        {"--speech-rate", "-100", [](const Settings& s) { return s.speechRate == -100; }},
        {"--speech-rate", "+100", [](const Settings& s) { return s.speechRate == 100; }},
        {"--speech-rate", "0", [](const Settings& s) { return s.speechRate == 0; }},
        {"--speech-rate", "default", [](const Settings& s) { return !s.speechRate.has_value(); }},
        {"--speech-volume", "0", [](const Settings& s) { return s.speechVolume == 0; }},
        {"--speech-volume", "100", [](const Settings& s) { return s.speechVolume == 100; }},
        {"--sound-volume", "0", [](const Settings& s) { return s.soundVolume == 0; }},
        {"--sound-volume", "55", [](const Settings& s) { return s.soundVolume == 55; }},
        {"--audio-device", "USB Audio", [](const Settings& s) { return s.audioDevice == "USB Audio"; }},
        {"--window", "fullscreen", [](const Settings& s) { return s.window == WindowMode::Fullscreen; }},
        {"--window", "windowed", [](const Settings& s) { return s.window == WindowMode::Windowed; }},
        {"--integer-scaling", "on", [](const Settings& s) { return s.integerScaling; }},
        {"--integer-scaling", "yes", [](const Settings& s) { return s.integerScaling; }},
        {"--colours", "high-contrast",
         [](const Settings& s) { return s.colours == ColourSet::HighContrast; }},
        {"--colours", "classic", [](const Settings& s) { return s.colours == ColourSet::Classic; }},
        {"--data-folder", "/srv/ravik", [](const Settings& s) { return s.dataFolder == "/srv/ravik"; }},
        {"--learner", "はなこ", [](const Settings& s) { return s.learner == "はなこ"; }},
        {"--braille", "off", [](const Settings& s) { return !s.braille; }},
        {"--braille", "ON", [](const Settings& s) { return s.braille; }},
        {"--glyphs", "bitmap", [](const Settings& s) { return s.glyphs == settings::Glyphs::Bitmap; }},
        {"--glyphs", "Outline", [](const Settings& s) { return s.glyphs == settings::Glyphs::Outline; }},
        {"--magnified-key", "on", [](const Settings& s) { return s.magnifiedKey; }},
        {"--magnified-key", "off", [](const Settings& s) { return !s.magnifiedKey; }},
    };
    for (const auto& c : cases) {
        // Kept in a variable of its own because the parser is given a bare pointer into it, which
        // must stay good until the settings have been read.
        const std::string attached = std::string(c.option) + "=" + c.value;
        EXPECT_TRUE(c.holds(fromCommandLine({c.option, c.value}))) << c.option << " " << c.value;
        EXPECT_TRUE(c.holds(fromCommandLine({attached.c_str()}))) << attached;
    }
}

TEST(SettingsCommandLine, AWrongValueOrAMissingOneIsAnErrorNamingTheOption) {
    // Wrong in different ways: one step outside a range (101, -101, -1), a fraction, a number too
    // large for a 32-bit int, a word, an empty value, and an option that ends the line with no
    // value after it. "default" is refused for the sound volume although the speech rate takes it.
    const std::vector<std::vector<const char*>> cases{
        {"--voice", "loud"},
        {"--voice="},
        {"--speech-rate", "101"},
        {"--speech-rate", "-101"},
        {"--speech-rate", "fast"},
        {"--speech-rate", "10.5"},
        {"--speech-rate", "9999999999999"},
        {"--speech-volume", "-1"},
        {"--speech-volume", "200"},
        {"--sound-volume", "101"},
        {"--sound-volume", "default"},
        {"--sound-volume", ""},
        {"--window", "maximised"},
        {"--integer-scaling", "2"},
        {"--colours", "blue"},
        {"--braille", "maybe"},
        {"--voice"},
        {"--data-folder"},
        {"--config"},
    };
    for (const auto& arguments : cases) {
        const auto parsed = parse(arguments);
        // The name alone, as the error must begin with it: "--voice=" is cut to "--voice". Without
        // an "=" find gives npos, and substr then keeps the whole argument.
        const std::string option = std::string(arguments[0]).substr(0, std::string(arguments[0]).find('='));
        EXPECT_TRUE(parsed.error.starts_with(option + ": "))
            << arguments[0] << " gave \"" << parsed.error << "\"";
    }
}

TEST(SettingsCommandLine, WhatIsNotASettingGoesBackToTheProgramInOrder) {
    // "--voice none" is taken as a setting, while "--no-speech" and "script.txt" are left over.
    // The "--" ends the settings and is itself dropped, so the second "--voice" and its "x" are
    // passed on as plain arguments.
    const auto parsed = parse({"--voice", "none", "--no-speech", "script.txt", "--", "--voice", "x"});
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.others, (std::vector<std::string>{"--no-speech", "script.txt", "--voice", "x"}));
    // Exactly one value: the "--voice x" after "--" must not be counted as a second. An ASSERT,
    // because the next line reads the first element.
    ASSERT_EQ(parsed.values.size(), 1u);
    EXPECT_EQ(parsed.values[0].second, "none");
}

TEST(SettingsCommandLine, TheLastOfARepeatedOptionWins) {
    // The two spellings are mixed on purpose: 10 comes as a separate argument and 20 after an "=",
    // and the order on the line decides, not the form.
    EXPECT_EQ(fromCommandLine({"--sound-volume", "10", "--sound-volume=20"}).soundVolume, 20);
}

TEST(SettingsCommandLine, PathsAreMadeAbsoluteForAProgramStartedInAnotherFolder) {
    // The ravik command starts RAVIK inside the data folder with the user's command line.
    const std::string here = std::filesystem::current_path().lexically_normal().string();
    // Arguments on the left, the same line rewritten on the right. Relative paths get the current
    // folder in front and are tidied as text, so "conf/../my.conf" becomes "my.conf" there. Paths
    // that begin with "/" or "~", and an empty one, stay as typed. After "--" nothing is touched,
    // and a "--config" without its value is passed through, so that parseCommandLine can still
    // report it.
    const std::vector<std::pair<std::vector<const char*>, std::vector<std::string>>> cases{
        {{"--config", "my.conf"}, {"--config", here + "/my.conf"}},
        {{"--config=conf/../my.conf"}, {"--config=" + here + "/my.conf"}},
        {{"--data-folder", "kids", "--window", "fullscreen"},
         {"--data-folder", here + "/kids", "--window", "fullscreen"}},
        {{"--data-folder=~/kids", "--config", "/etc/ravik.conf"},
         {"--data-folder=~/kids", "--config", "/etc/ravik.conf"}},
        {{"--data-folder="}, {"--data-folder="}},
        // A setting's value is never taken for an option, as parseCommandLine reads it.
        {{"--learner", "--data-folder", "x"}, {"--learner", "--data-folder", "x"}},
        {{"--", "--config", "x"}, {"--", "--config", "x"}},
        {{"--config"}, {"--config"}},
    };
    for (const auto& [arguments, expected] : cases) {
        EXPECT_EQ(settings::withPathsFromCurrentFolder(arguments), expected) << arguments[0];
    }
}

TEST(SettingsFile, ReadsEverySectionAndIgnoresCommentsCaseAndQuotes) {
    // The text opens with a UTF-8 byte order mark, one line ends in CR LF, and "Rate" and
    // "[Sound]" have capitals; none of this may cause a problem or spoil a value. "volume" stands
    // in two sections and must reach two different fields.
    std::istringstream file(
        "\xEF\xBB\xBF# a comment\n"
        "; another\n"
        "\n"
        "[speech]\n"
        "voice = builtin\r\n"
        "Rate=-20\n"
        "volume = 80\n"
        "[Sound]\n"
        "volume = 30\n"
        "device = \" USB Audio \"\n"
        "[window]\n"
        "mode = fullscreen\n"
        "integer-scaling = on\n"
        "colours = high-contrast\n"
        "[data]\n"
        "folder = ~/ravik-data\n"
        "learner = taro\n"
        "[braille]\n"
        "enabled = off\n");
    Settings s;
    // The name passed beside the stream serves the messages; the settings come from the stream. An
    // empty list means that no line was complained about.
    EXPECT_EQ(settings::readSettings(file, "ravik.conf", s), std::vector<std::string>{});
    EXPECT_EQ(s.voice, Voice::Builtin);
    EXPECT_EQ(s.speechRate, -20);
    EXPECT_EQ(s.speechVolume, 80);
    EXPECT_EQ(s.soundVolume, 30);
    // The quotes are taken off, but the spaces inside them are part of the value; quoting is how a
    // device name keeps spaces at its ends.
    EXPECT_EQ(s.audioDevice, " USB Audio ");
    EXPECT_EQ(s.window, WindowMode::Fullscreen);
    EXPECT_TRUE(s.integerScaling);
    EXPECT_EQ(s.colours, ColourSet::HighContrast);
    // Reading leaves the "~" as written; it is not replaced by the home folder at this stage.
    EXPECT_EQ(s.dataFolder, "~/ravik-data");
    EXPECT_EQ(s.learner, "taro");
    EXPECT_FALSE(s.braille);
}

TEST(SettingsFile, EachBadLineNamesFileLineAndKeyAndThatSettingKeepsItsDefault) {
    // Good and bad lines are mixed, so the test also shows that reading goes on after each kind of
    // error: the last line must still take effect.
    std::istringstream file(
        "voice = none\n"         // 1: before any section
        "[speech]\n"             // 2
        "voice = builtin\n"      // 3: good
        "rate = 20\n"            // 4: good, then wrong below
        "rate = quick\n"         // 5
        "pitch = 3\n"            // 6: no such key
        "volume\n"               // 7: no "="
        "[sound]\n"              // 8
        "volume = 250\n"         // 9
        "[colour\n"              // 10: broken section line
        "[extras]\n"             // 11: no such section
        "anything = at all\n"    // 12: not reported again
        "[window]\n"             // 13
        "mode = fullscreen\n");  // 14: good, after all the errors
    Settings s;
    const auto problems = settings::readSettings(file, "/home/u/.config/ravik/ravik.conf", s);
    const std::vector<std::string> expected{
        "/home/u/.config/ravik/ravik.conf:1: voice: the setting stands before any [section]",
        "/home/u/.config/ravik/ravik.conf:5: [speech] rate: \"quick\" is not a whole number from -100 to "
        "100, or "
        "default; the default is used",
        "/home/u/.config/ravik/ravik.conf:6: [speech] pitch: no such setting",
        "/home/u/.config/ravik/ravik.conf:7: \"volume\" is not a setting (key = value)",
        "/home/u/.config/ravik/ravik.conf:9: [sound] volume: \"250\" is not a whole number from 0 to 100; "
        "the "
        "default is used",
        "/home/u/.config/ravik/ravik.conf:10: \"[colour\" is not a section name ([section])",
        "/home/u/.config/ravik/ravik.conf:11: [extras]: no such section; its settings are not used",
    };
    EXPECT_EQ(problems, expected);
    EXPECT_EQ(s.voice, Voice::Builtin);
    EXPECT_FALSE(s.speechRate.has_value()) << "a wrong value falls back to the default, not the line before";
    // 250 is not cut down to the upper end of the range; it is refused, and the default happens to
    // be 100 as well.
    EXPECT_EQ(s.soundVolume, 100);
    EXPECT_EQ(s.window, WindowMode::Fullscreen);
}

TEST(SettingsFile, ALearnerThatMayNotBeIsReportedWithItsLineAndTheDefaultKept) {
    // Paths, and a hidden folder.
    for (const std::string name : {"../taro", "a/b", ".hidden"}) {
        // Adds the name to each failure message inside the loop; otherwise the failures of the
        // three rounds would look alike.
        SCOPED_TRACE(name);
        std::istringstream file("[data]\nlearner = " + name + "\n");
        Settings s;
        s.learner = "";
        const auto problems = settings::readSettings(file, "ravik.conf", s);
        ASSERT_EQ(problems.size(), 1u);
        // Start and end are checked apart, which leaves open how the refused name itself is shown
        // between them.
        EXPECT_TRUE(problems[0].starts_with("ravik.conf:2: [data] learner: ")) << problems[0];
        EXPECT_TRUE(problems[0].ends_with("is not a learner's name; the default is used")) << problems[0];
        EXPECT_EQ(s.learner, "");
    }
}

TEST(SettingsFile, BytesFromTheFileAreShownEscapedAndAFloodIsCounted) {
    // A terminal's escape sequence, a bell, bytes that are not UTF-8; Japanese stays readable.
    std::istringstream file(
        "[speech]\n"
        "rate = \x1B]0;owned\x07\x1B[2J\xFF\xC0\xAF\n"
        "\xE9\x9F\xB3 = 1\n");
    Settings s;
    const auto problems = settings::readSettings(file, "ravik.conf", s);
    ASSERT_EQ(problems.size(), 2u);
    // The control bytes 1B and 07 and the bytes FF, C0 and AF, which form no valid UTF-8, come out
    // as a backslash, x and two capital hex digits. The printable characters between them stay, so
    // the message can be read but cannot steer a terminal.
    EXPECT_EQ(problems[0],
              "ravik.conf:2: [speech] rate: \"\\x1B]0;owned\\x07\\x1B[2J\\xFF\\xC0\\xAF\" is not a "
              "whole number from -100 to 100, or default; the default is used");
    // E9 9F B3 is one valid UTF-8 character, so it is shown as it is, here as the name of an
    // unknown key.
    EXPECT_EQ(problems[1], "ravik.conf:3: [speech] \xE9\x9F\xB3: no such setting");

    std::string flood = "[speech]\n";
    // Every one of these lines is wrong. With a message for each, the list would grow as long as
    // the file.
    for (int i = 0; i < 200'000; ++i) {
        flood += "pitch = 3\n";
    }
    std::istringstream many(flood);
    const auto counted = settings::readSettings(many, "ravik.conf", s);
    ASSERT_EQ(counted.size(), 11u);
    EXPECT_EQ(counted[9], "ravik.conf:11: [speech] pitch: no such setting");
    EXPECT_EQ(counted[10], "ravik.conf: 199990 more lines cannot be used");
}

TEST(SettingsFile, PathFollowsTheXdgRules) {
    // An absolute configuration folder is used as given. Unset, empty or relative, it is passed
    // over for .config in the home folder, and with neither of the two the path is empty.
    EXPECT_EQ(settings::settingsFilePath("/x/config", "/home/u"), "/x/config/ravik/ravik.conf");
    EXPECT_EQ(settings::settingsFilePath(nullptr, "/home/u"), "/home/u/.config/ravik/ravik.conf");
    EXPECT_EQ(settings::settingsFilePath("", "/home/u"), "/home/u/.config/ravik/ravik.conf");
    EXPECT_EQ(settings::settingsFilePath("relative", "/home/u"), "/home/u/.config/ravik/ravik.conf");
    EXPECT_EQ(settings::settingsFilePath(nullptr, nullptr), "");
}

// Loads settings the way the program does, from a file and a command line together. The scratch
// folder takes the place of the user's configuration folder; GoogleTest makes a new fixture for
// each test, so a file changed in one does not reach the next.
class LoadSettings : public ::testing::Test {
  protected:
    // The values differ from the defaults where a test has to tell the two apart: the sound volume
    // is 40 here and 100 by default, and the rate is 20 here and unset by default.
    void SetUp() override {
        std::filesystem::create_directories(directory.path() / "ravik");
        directory.write("ravik/ravik.conf", "[speech]\nrate = 20\nvoice = builtin\n[sound]\nvolume = 40\n");
    }
    // Takes the arguments by value, as it puts the program name in front of them. The home folder
    // does not exist; the scratch folder is absolute and so comes before it.
    settings::LoadedSettings load(std::vector<const char*> arguments) {
        arguments.insert(arguments.begin(), "ravik");
        return settings::loadSettings(static_cast<int>(arguments.size()), arguments.data(),
                                      directory.path().c_str(), "/nonexistent");
    }
    test_support::ScratchDirectory directory;
};

TEST_F(LoadSettings, TheCommandLineWinsOverTheFileSettingBySetting) {
    // The file sets rate, voice and sound volume; the command line sets rate and window. That
    // gives one setting for each case: in both, in one of them, and in neither.
    const auto loaded = load({"--speech-rate", "-30", "--window=fullscreen"});
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.fileProblems, std::vector<std::string>{});
    EXPECT_EQ(loaded.settings.speechRate, -30);                 // both: the command line
    EXPECT_EQ(loaded.settings.voice, Voice::Builtin);           // the file alone
    EXPECT_EQ(loaded.settings.soundVolume, 40);                 // the file alone
    EXPECT_EQ(loaded.settings.window, WindowMode::Fullscreen);  // the command line alone
    EXPECT_EQ(loaded.settings.colours, ColourSet::Classic);     // neither: the default
}

TEST_F(LoadSettings, DefaultOnTheCommandLineUnsetsTheFilesRate) {
    // The file says 20, so an empty rate shows that "default" was applied as a value and not
    // treated as if the option were absent.
    EXPECT_FALSE(load({"--speech-rate=default"}).settings.speechRate.has_value());
}

TEST_F(LoadSettings, ConfigReadsAnotherFileInsteadAndAMissingOneIsReported) {
    directory.write("other.conf", "[sound]\nvolume = 5\n");
    const std::string other = (directory.path() / "other.conf").string();
    const auto loaded = load({"--config", other.c_str()});
    EXPECT_EQ(loaded.settings.soundVolume, 5);
    EXPECT_FALSE(loaded.settings.speechRate.has_value()) << "the user's file was read as well";

    const std::string missing = (directory.path() / "missing.conf").string();
    // A missing file is a problem to report, not an error that stops the start. The sound volume
    // is then the default 100 and not the 40 of ravik.conf: the user's usual file does not step
    // in.
    const auto without = load({"--config", missing.c_str()});
    ASSERT_EQ(without.fileProblems.size(), 1u);
    EXPECT_TRUE(without.fileProblems[0].starts_with(missing + ": ")) << without.fileProblems[0];
    EXPECT_EQ(without.settings.soundVolume, 100);

    const std::string folder = directory.path().string();
    // On Linux a folder can be opened for reading and fails at the first read, so a check of the
    // opening alone could take it for an empty file.
    const auto notAFile = load({"--config", folder.c_str()});
    ASSERT_EQ(notAFile.fileProblems.size(), 1u);
    EXPECT_TRUE(notAFile.fileProblems[0].starts_with(folder + ": ")) << notAFile.fileProblems[0];

    // A FIFO where the settings file should be is reported at once instead of waiting for a
    // writer that never comes (the program would hang before its window opened).
    const std::string fifo = (directory.path() / "fifo.conf").string();
    // Must succeed before going on: with no FIFO there, the load below would merely repeat the
    // case of the missing file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto fromFifo = load({"--config", fifo.c_str()});
    ASSERT_EQ(fromFifo.fileProblems.size(), 1u);
    EXPECT_TRUE(fromFifo.fileProblems[0].starts_with(fifo + ": ")) << fromFifo.fileProblems[0];
    EXPECT_EQ(fromFifo.settings.soundVolume, 100);
}

TEST_F(LoadSettings, AWrongCommandLineValueIsAnErrorAndAWrongFileValueIsNot) {
    // The same wrong colour is tried in both places: here it fills the error, while in the file
    // below it becomes one entry in fileProblems and the lines after it still count.
    EXPECT_FALSE(load({"--colours", "pink"}).error.empty());
    directory.write("ravik/ravik.conf", "[window]\ncolours = pink\nmode = fullscreen\n");
    const auto loaded = load({});
    EXPECT_EQ(loaded.error, "");
    ASSERT_EQ(loaded.fileProblems.size(), 1u);
    EXPECT_NE(loaded.fileProblems[0].find("ravik.conf:2: [window] colours: \"pink\""), std::string::npos)
        << loaded.fileProblems[0];
    EXPECT_EQ(loaded.settings.window, WindowMode::Fullscreen);
}

// The first start's answer: in first-start.conf beside ravik.conf, under the user's own file
// and the command line; the colours count as chosen when any of them sets them.
TEST_F(LoadSettings, TheFirstStartsChoiceIsReadUnderTheUsersFileAndTheCommandLine) {
    const std::filesystem::path choices =
        settings::firstStartChoicesPath(directory.path().c_str(), "/nonexistent");
    EXPECT_EQ(choices, directory.path() / "ravik" / "first-start.conf");
    EXPECT_EQ(settings::firstStartChoicesPath(nullptr, "/home/u"), "/home/u/.config/ravik/first-start.conf");

    // One combination of the three sources and what must come of it. The sources rank from low to
    // high: first-start.conf, ravik.conf, command line.
    struct Case {
        const char* firstStart;  ///< nullptr: no file
        const char* usersFile;
        std::vector<const char*> arguments;
        ColourSet expected;
        // Whether any source has set the colours, which the colours alone cannot tell: Classic is
        // the default and can also be a choice, as the first two rows show.
        bool chosen;
    };
    const Case cases[] = {
        {nullptr, "[sound]\nvolume = 40\n", {}, ColourSet::Classic, false},
        {nullptr, "[window]\ncolours = classic\n", {}, ColourSet::Classic, true},
        {nullptr, "", {"--colours", "high-contrast"}, ColourSet::HighContrast, true},
        {"[window]\ncolours = high-contrast\n", "", {}, ColourSet::HighContrast, true},
        {"[window]\ncolours = high-contrast\n",
         "[window]\ncolours = classic\n",
         {},
         ColourSet::Classic,
         true},
        {"[window]\ncolours = high-contrast\n", "", {"--colours=classic"}, ColourSet::Classic, true},
        // A wrong value is told and puts the default back: the file has had its say.
        {"[window]\ncolours = pink\n", "", {}, ColourSet::Classic, true},
    };
    for (const Case& c : cases) {
        // Clears what the row before may have left, so that nullptr really means no file. Removing
        // a file that is not there is no error.
        std::filesystem::remove(choices);
        if (c.firstStart != nullptr) {
            directory.write("ravik/first-start.conf", c.firstStart);
        }
        // Written in each round, even when empty, so neither the file from SetUp nor the one of
        // the row before has a say.
        directory.write("ravik/ravik.conf", c.usersFile);
        const auto loaded = load(c.arguments);
        // The first rows have a null pointer here; GoogleTest's message stream prints that as
        // (null).
        EXPECT_EQ(loaded.settings.colours, c.expected) << c.firstStart << " / " << c.usersFile;
        EXPECT_EQ(loaded.coloursChosen, c.chosen) << c.firstStart << " / " << c.usersFile;
    }
}

TEST(FirstStartChoices, AreWrittenOnceWithTheirFolderAndNeverOverAFileThatIsThere) {
    test_support::ScratchDirectory directory;
    const std::filesystem::path file = directory.path() / "config" / "ravik" / "first-start.conf";
    // Neither "config" nor "ravik" exists yet, so this first call has to make both folders.
    EXPECT_TRUE(test_support::succeeded(settings::keepFirstStartColours(file, ColourSet::HighContrast)));
    // Read back with the ordinary settings reader, to show that the written text is a valid
    // settings file. Were the file missing, the empty text would give the default Classic and the
    // colour check below would fail.
    std::istringstream written(directory.read("config/ravik/first-start.conf").value_or(""));
    Settings read;
    EXPECT_EQ(settings::readSettings(written, "first-start.conf", read), std::vector<std::string>{});
    EXPECT_EQ(read.colours, ColourSet::HighContrast);

    // A second answer, or a file the user put there, stays as it is.
    EXPECT_TRUE(test_support::succeeded(settings::keepFirstStartColours(file, ColourSet::Classic)));
    // The whole text is compared, so a second answer added at the end would be noticed as well as
    // one that replaced the first. The call still reports success: a file that is already there is
    // not a failure.
    EXPECT_EQ(directory.read("config/ravik/first-start.conf"),
              settings::firstStartChoicesText(ColourSet::HighContrast));
    directory.write("config/ravik/first-start.conf", "# mine\n");
    EXPECT_TRUE(test_support::succeeded(settings::keepFirstStartColours(file, ColourSet::HighContrast)));
    // The user's file names no colours, yet it is kept: what counts is that a file is there, not
    // what it says.
    EXPECT_EQ(directory.read("config/ravik/first-start.conf"), "# mine\n");
    std::filesystem::remove(file);
    // A link whose target does not exist. A test for existence that follows links would find
    // nothing here, and a plain open for writing would create "nowhere" through the link; the
    // checks below rule out both that and a replaced link.
    std::filesystem::create_symlink(directory.path() / "nowhere", file);
    EXPECT_TRUE(test_support::succeeded(settings::keepFirstStartColours(file, ColourSet::HighContrast)));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "nowhere"));

    // A folder that cannot be made is told.
    directory.write("blocked", "");
    // "blocked" is an ordinary file, so no folder of that name can be made and nothing can be
    // written beneath it.
    const auto problem = settings::keepFirstStartColours(directory.path() / "blocked" / "first-start.conf",
                                                         ColourSet::Classic);
    // The result must be a failure before its message may be read. The message has to name the
    // path, so that the user can find what stands in the way.
    ASSERT_FALSE(problem);
    EXPECT_NE(problem.failure().message.find("blocked"), std::string::npos) << problem.failure().message;
}

}  // namespace
