// The data folder: where it is, and which shipped files go into it without touching what the
// learner or the teacher keeps there.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "programs/ravik/data_folder.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using ravik_launcher::dataFolderPath;
using ravik_launcher::seedDataFolder;

// Checks how the data folder's path is chosen and what seeding does to a real folder on disk.
// dataFolderPath is tried with plain strings in the order setting, XDG data home, home folder, so
// no environment variable is changed. The seeding tests share a fixture that lays out a shipped
// folder and an empty data folder in a scratch directory. A test first puts its own files, links
// or permissions in the data folder, then calls seed() and compares both the returned messages and
// what is left on disk.
TEST(DataFolderPath, TheSettingThenXdgDataHomeThenTheHomeFolder) {
    EXPECT_EQ(dataFolderPath("", "/x/data", "/home/u"), "/x/data/ravik");
    EXPECT_EQ(dataFolderPath("", nullptr, "/home/u"), "/home/u/.local/share/ravik");
    // A relative XDG_DATA_HOME is passed over as if it were unset, as the XDG base directory rules
    // require.
    EXPECT_EQ(dataFolderPath("", "relative/data", "/home/u"), "/home/u/.local/share/ravik");
    // An explicit setting is the folder itself: no "ravik" is appended, unlike the XDG and home
    // cases.
    EXPECT_EQ(dataFolderPath("/srv/ravik/", "/x/data", "/home/u"), "/srv/ravik/");
    EXPECT_EQ(dataFolderPath("~/school", "/x/data", "/home/u"), "/home/u/school");
    EXPECT_EQ(dataFolderPath("~", nullptr, "/home/u"), "/home/u");
    EXPECT_EQ(dataFolderPath("here", nullptr, "/home/u"), fs::current_path() / "here");
    // An empty result means that no folder can be named. A setting that starts with ~ ends the
    // same way when there is no home to put in its place.
    EXPECT_EQ(dataFolderPath("", nullptr, nullptr), "");
    EXPECT_EQ(dataFolderPath("~/school", nullptr, nullptr), "");
}

class SeedDataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(scratch.path() / "shipped");
        fs::create_directories(folder);
        // The content repeats the file's name, so a test can tell a shipped copy from a file that
        // was there before and from a copy of the wrong file.
        for (const char* name : {"ravik.dat", "RAVIKa01.MON", "RAVIKk01.MON", "KEYFUNC.def"}) {
            test_support::writeFile(scratch.path() / "shipped" / name, std::string("shipped ") + name);
        }
        // Beside the executables, never a learner's: the program's own table, the executable.
        test_support::writeFile(scratch.path() / "shipped" / "keydef98.def", "table");
        test_support::writeFile(scratch.path() / "shipped" / "ravik", "program");
    }
    // A missing file reads as "(none)", which no test writes, so it cannot be mistaken for an
    // empty file.
    std::string read(const char* name) const {
        return test_support::readFile(folder / name).value_or("(none)");
    }
    std::vector<std::string> seed() const { return seedDataFolder(scratch.path() / "shipped", folder); }

    test_support::ScratchDirectory scratch;
    // Initialised from scratch, so it must stay declared after it.
    fs::path folder = scratch.path() / "data";
};

TEST_F(SeedDataFolder, AnEmptyFolderGetsTheKeyNamesQuestionsAndKeyFunctionsOnly) {
    EXPECT_EQ(seed(), std::vector<std::string>{});
    EXPECT_EQ(read("ravik.dat"), "shipped ravik.dat");
    EXPECT_EQ(read("RAVIKa01.MON"), "shipped RAVIKa01.MON");
    EXPECT_EQ(read("RAVIKk01.MON"), "shipped RAVIKk01.MON");
    EXPECT_EQ(read("KEYFUNC.def"), "shipped KEYFUNC.def");
    EXPECT_FALSE(fs::exists(folder / "keydef98.def"));
    EXPECT_FALSE(fs::exists(folder / "ravik"));
}

TEST_F(SeedDataFolder, WhatStandsThereIsNeverReplacedAndEveryFileThatCannotBeSeededIsTold) {
    test_support::writeFile(folder / "RAVIKa01.MON", "a teacher's questions");
    test_support::writeFile(folder / "ravika.lvl", "7");
    fs::create_symlink(folder / "gone.dat", folder / "ravik.dat");  // a link to nothing
    // A link that leads to a real file counts as a file that stands there: it brings no message,
    // which is why two problems are expected and not three.
    fs::create_symlink(scratch.path() / "shipped" / "KEYFUNC.def", folder / "KEYFUNC.def");
    fs::create_directory(folder / "RAVIKk01.MON");

    const auto problems = seed();

    ASSERT_EQ(problems.size(), 2u);
    // The order of the messages is part of the check: RAVIKk01.MON comes before ravik.dat, as
    // upper case sorts before lower case in byte order.
    EXPECT_EQ(problems[0],
              (folder / "RAVIKk01.MON").string() + " is not a file; the shipped file was not copied there");
    EXPECT_EQ(problems[1], (folder / "ravik.dat").string() +
                               " is a link to nothing; the shipped file was not copied there");
    EXPECT_EQ(read("RAVIKa01.MON"), "a teacher's questions");
    EXPECT_EQ(read("ravika.lvl"), "7");
    EXPECT_TRUE(fs::is_symlink(folder / "ravik.dat"));
    // fs::exists follows links and would report false here whether or not the link was kept, so
    // the link and its target are read directly.
    EXPECT_EQ(fs::read_symlink(folder / "ravik.dat"), folder / "gone.dat");
}

TEST_F(SeedDataFolder, AnEmptyOrUnreadableCopyIsCopiedAgainAndTold) {
    // What a seeding killed part way left: an empty file of mode 0200, and one emptied since.
    test_support::writeFile(folder / "ravik.dat", "");
    fs::permissions(folder / "ravik.dat", fs::perms::owner_write);
    test_support::writeFile(folder / "RAVIKa01.MON", "");
    test_support::writeFile(folder / "RAVIKk01.MON", "a teacher's questions");
    // And a temporary that a killed seeding left, a few minutes old; a teacher's own stays.
    test_support::writeFile(folder / "ravik.dat.4194000.17.tmp", "shipped rav");
    fs::last_write_time(folder / "ravik.dat.4194000.17.tmp",
                        fs::file_time_type::clock::now() - std::chrono::minutes(5));
    // Shaped like a seeding temporary, with two numbers before .tmp, but not starting with a
    // shipped file's name.
    test_support::writeFile(folder / "notes.1.2.tmp", "mine");

    const auto problems = seed();

    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], (folder / "RAVIKa01.MON").string() +
                               " was empty or could not be read; the shipped file is copied again");
    EXPECT_EQ(problems[1], (folder / "ravik.dat").string() +
                               " was empty or could not be read; the shipped file is copied again");
    EXPECT_EQ(read("ravik.dat"), "shipped ravik.dat");
    // Root can read a file whatever its mode, so the content alone does not prove that the owner's
    // read permission came back.
    EXPECT_NE(fs::status(folder / "ravik.dat").permissions() & fs::perms::owner_read, fs::perms::none);
    EXPECT_EQ(read("RAVIKa01.MON"), "shipped RAVIKa01.MON");
    EXPECT_EQ(read("RAVIKk01.MON"), "a teacher's questions");
    // Whole files only: no temporary is left beside them.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(!name.ends_with(".tmp") || name == "notes.1.2.tmp") << entry.path();
    }
    EXPECT_TRUE(fs::exists(folder / "notes.1.2.tmp"));
    EXPECT_EQ(seed(), std::vector<std::string>{}) << "a second start finds nothing to repair";
}

TEST_F(SeedDataFolder, AFolderThatCannotBeWrittenIsToldFileByFile) {
    // Permission bits do not hold root back, so the body has to run without privileges to meet the
    // refusal.
    test_support::runUnprivileged(scratch.path(), [this] {
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        const auto problems = seed();
        // Write permission is given back before the checks, so that the scratch directory can be
        // removed even when one of them does not hold.
        fs::permissions(folder, fs::perms::owner_all);
        // One message for each of the four files that SetUp ships for seeding.
        EXPECT_EQ(problems.size(), 4u);
        EXPECT_TRUE(fs::is_empty(folder));
    });
}

}  // namespace
