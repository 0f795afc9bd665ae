// The ravik command as a user starts it: it finds the data folder, seeds it, and starts RAVIK
// there, whatever the folder holds. The window cannot open here (no video driver), so the
// program ends at once with its one line about the window: that line shows it was started.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// Runs the built command as a child process and judges it by its exit status, its error output and
// the files it leaves. The fixture's launch() points the home, data and configuration folders into
// a scratch directory, so a test prepares files there, launches, and looks at the result. Error
// output is compared from its start: the expected message comes first and this line must follow
// directly, which shows both that nothing else was told and that the program was reached. The last
// test starts the program itself, without the launcher, to check its own refusal.
const std::string WINDOW_LINE = "ravik: cannot open the RAVIK window";

class Launcher : public ::testing::Test {
  protected:
    // Each call is a new process, so two launches in one test share nothing but the files under
    // home. The result holds the exit status and the error output, and tests that care about files
    // alone ignore it.
    test_support::ProgramRun launch(const std::vector<std::string>& arguments) const {
        return test_support::runProgram(RAVIK_LAUNCHER, arguments,
                                        {{"HOME", home.string()},
                                         {"XDG_DATA_HOME", (home / "data").string()},
                                         {"XDG_CONFIG_HOME", (home / "config").string()},
                                         {"SDL_VIDEODRIVER", "no-such-video-driver"},
                                         {"SDL_AUDIODRIVER", "dummy"},
                                         {"LC_ALL", "C.UTF-8"},
                                         {"LANGUAGE", ""},
                                         // No desktop: auto is the PC-9801 keyboard.
                                         {"DISPLAY", ""}});
    }
    test_support::ScratchDirectory scratch;
    // Taken from scratch, so it must be declared after it.
    fs::path home = scratch.path();
};

TEST_F(Launcher, SeedsTheUsualFolderAndStartsTheProgramThere) {
    const auto run = launch({});
    // The window line stands at the very start, so seeding a new folder tells the user nothing.
    EXPECT_TRUE(run.err.starts_with(WINDOW_LINE)) << run.err;
    EXPECT_TRUE(fs::is_regular_file(home / "data" / "ravik" / "ravik.dat"));
    EXPECT_TRUE(fs::is_regular_file(home / "data" / "ravik" / "RAVIKa01.MON"));
}

TEST_F(Launcher, ABrokenLinkInTheFolderIsToldAndTheProgramStartsAllTheSame) {
    const fs::path folder = home / "data" / "ravik";
    fs::create_directories(folder);
    // The target's folder does not exist either, so writing through the link could not succeed.
    fs::create_symlink(home / "nowhere" / "ravik.dat", folder / "ravik.dat");
    const auto run = launch({});
    const std::string told = "ravik: " + (folder / "ravik.dat").string() +
                             " is a link to nothing; the shipped file was not copied there\n";
    EXPECT_TRUE(run.err.starts_with(told)) << run.err;
    // Skipping exactly the told text shows that the broken link gave one message and that the
    // window line came right after it.
    EXPECT_TRUE(run.err.substr(told.size()).starts_with(WINDOW_LINE))
        << "the program was not started: " << run.err;
    EXPECT_TRUE(fs::is_symlink(folder / "ravik.dat"));
    // One name that cannot be seeded does not keep the other files from being copied.
    EXPECT_TRUE(fs::is_regular_file(folder / "RAVIKa01.MON"));
}

TEST_F(Launcher, TheDataFolderSettingComesFromTheFileOrTheCommandLine) {
    fs::create_directories(home / "config" / "ravik");
    test_support::writeFile(home / "config" / "ravik" / "ravik.conf", "[data]\nfolder = ~/from-file\n");
    // The ~ in the file stands for the HOME that launch() passes, not for the home of whoever runs
    // the tests.
    launch({});
    EXPECT_TRUE(fs::is_regular_file(home / "from-file" / "ravik.dat"));
    // The settings file still names from-file at this launch, so a seeded from-command-line folder
    // shows that the option wins over the file.
    launch({"--data-folder", (home / "from-command-line").string()});
    EXPECT_TRUE(fs::is_regular_file(home / "from-command-line" / "ravik.dat"));
}

TEST_F(Launcher, ARelativeSettingsFileOrDataFolderMeansWhatItMeansWhereItWasTyped) {
    // The test runs in the scratch folder, which is where the user typed the command.
    test_support::writeFile(home / "mine.conf", "[sound]\nvolume = loud\n");
    // The two options are also written in the two accepted forms, with the value as a separate
    // argument and after an equals sign.
    const auto run = launch({"--config", "mine.conf", "--data-folder=kids"});
    // The wrong volume is there to make the launcher name the file: the full path in the message
    // shows that mine.conf was resolved against the folder the command was typed in.
    const std::string told =
        "ravik: " + (home / "mine.conf").string() +
        ":2: [sound] volume: \"loud\" is not a whole number from 0 to 100; the default is used\n";
    EXPECT_TRUE(run.err.starts_with(told)) << run.err;
    EXPECT_TRUE(run.err.substr(told.size()).starts_with(WINDOW_LINE))
        << "the program was not started: " << run.err;
    // The folder is kids itself, beside mine.conf, and not a folder below the usual data folder.
    EXPECT_TRUE(fs::is_regular_file(home / "kids" / "ravik.dat"));
}

TEST_F(Launcher, AWrongSettingInTheFileIsToldWithFileLineAndKeyAndRavikStartsAllTheSame) {
    const fs::path file = home / "config" / "ravik" / "ravik.conf";
    fs::create_directories(file.parent_path());
    test_support::writeFile(file, "[sound]\nvolume = loud\n[window]\nmode = fullscreen\n");
    const auto run = launch({});
    const std::string told =
        "ravik: " + file.string() +
        ":2: [sound] volume: \"loud\" is not a whole number from 0 to 100; the default is used\n";
    EXPECT_TRUE(run.err.starts_with(told)) << run.err;
    EXPECT_TRUE(run.err.substr(told.size()).starts_with(WINDOW_LINE))
        << "the program was not started: " << run.err;
}

TEST_F(Launcher, HelpAndWrongOptionsTouchNoFolder) {
    EXPECT_EQ(launch({"--help"}).status, 0);
    // A wrong option ends with 2, which sets it apart from the 1 of a data folder that cannot be
    // made.
    EXPECT_EQ(launch({"--window", "big"}).status, 2);
    // Checked after both launches, so neither the help nor the refused option got as far as making
    // the folder.
    EXPECT_FALSE(fs::exists(home / "data"));
}

TEST_F(Launcher, AFolderThatCannotBeMadeStopsWithOneLine) {
    // A regular file in the place of the parent makes creating data/ravik fail for root too, so
    // this test needs no change of user.
    test_support::writeFile(home / "data", "a file where the folder should be");
    const auto run = launch({});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.starts_with("ravik: cannot make the data folder " + (home / "data" / "ravik").string()))
        << run.err;
}

}  // namespace

TEST_F(Launcher, EachKeyboardHasAFolderOfItsOwnThatRecordsIt) {
    const fs::path data = home / "data" / "ravik";
    // For one keyboard option: the folder it should lead to, the exact content of ravik.kbd there,
    // and whether the kana questions are seeded.
    struct Case {
        const char* option;
        fs::path folder;
        const char* record;
        bool kanaLessons;
    };
    // The jis and us keyboards get subfolders, while the PC-9801 keyboard uses the data folder
    // itself. The us folder is the one without RAVIKk01.MON.
    const Case cases[] = {
        {"--keyboard=jis", data / "jis", "jis\n", true},
        {"--keyboard=us", data / "us", "us\n", false},
        {"--keyboard=auto", data, "pc98\n", true},  // no X here
    };
    for (const Case& c : cases) {
        const auto run = launch({c.option});
        // Started in the keyboard's folder: the program did not refuse it as another's.
        EXPECT_TRUE(run.err.starts_with(WINDOW_LINE)) << c.option << ": " << run.err;
        // A missing record reads as an empty string, which matches none of the expected ones.
        EXPECT_EQ(test_support::readFile(c.folder / "ravik.kbd").value_or(""), c.record) << c.option;
        EXPECT_TRUE(fs::is_regular_file(c.folder / "ravik.dat")) << c.option;
        EXPECT_TRUE(fs::is_regular_file(c.folder / "RAVIKa01.MON")) << c.option;
        EXPECT_EQ(fs::exists(c.folder / "RAVIKk01.MON"), c.kanaLessons) << c.option;
    }
    // The keyboards' key names differ: each folder has its own.
    EXPECT_NE(test_support::readFile(data / "jis" / "ravik.dat"), test_support::readFile(data / "ravik.dat"));
    // A learner's level in one keyboard's folder is not another keyboard's.
    test_support::writeFile(data / "ravika.lvl", "5");
    // The jis folder was already seeded in the loop, so this second start would be the moment for
    // a level from the folder above to be carried over.
    launch({"--keyboard=jis"});
    EXPECT_FALSE(fs::exists(data / "jis" / "ravika.lvl"));
}

TEST(RavikProgram, RefusesAFolderSeededForAnotherKeyboard) {
    const test_support::ScratchDirectory folder("ravik-program");
    // The program is given no folder: it looks in the current directory, which is this scratch
    // folder, and finds the record there.
    test_support::writeFile(folder.path() / "ravik.kbd", "jis\n");
    const auto run = test_support::runProgram(
        RAVIK_PROGRAM, {"--keyboard=us"},
        {{"SDL_VIDEODRIVER", "no-such-video-driver"}, {"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("holds the lessons of the jis keyboard, not of the us keyboard"),
              std::string::npos)
        << run.err;
    // Started there with auto, it is that folder's keyboard and starts.
    const auto fitting = test_support::runProgram(
        RAVIK_PROGRAM, {},
        {{"SDL_VIDEODRIVER", "no-such-video-driver"}, {"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}});
    // Same folder and same record as before, so the missing --keyboard=us is what makes the
    // difference.
    EXPECT_TRUE(fitting.err.starts_with(WINDOW_LINE)) << fitting.err;
}
