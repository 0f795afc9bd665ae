/*
 * Pins down how LevelStore names question files and moves a level between currentLevel in memory
 * and one small file per kind: ravika.lvl, ravikk.lvl or raviko.lvl. readLevel goes from file to
 * memory. writeLevel goes the other way, through a finished copy that is renamed over the old
 * file, so a failed write leaves the old content and keeps the level in memory. Tests often give
 * memory and file different values, so that the result shows which one was used. A rename function
 * or failure report has to be attached before the write it observes.
 */
#include "app/level_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app_fakes.h"
#include "temporary_directory.h"
#include "tests/support/unprivileged.h"

namespace {

using LevelStoreTest = InTemporaryDirectory;

TEST_F(LevelStoreTest, QuestionFileNamesPadTheLevelToTwoDigits) {
    LevelStore store;
    struct Case {
        std::int16_t level;
        ChallengeKind kind;
        const char* name;
    };
    // Two is a minimum width, not a limit: 3 becomes "03", 100 keeps its three digits, and -1 gets
    // no zero because the sign already fills the second place.
    for (const Case& c : {Case{3, KIND_KANA, "RAVIKk03.MON"}, Case{7, KIND_OTHER, "RAVIKo07.MON"},
                          Case{10, KIND_ALPHABET, "RAVIKa10.MON"}, Case{100, KIND_KANA, "RAVIKk100.MON"},
                          Case{-1, KIND_ALPHABET, "RAVIKa-1.MON"}}) {
        EXPECT_STREQ(store.questionFileName(c.level, c.kind), c.name) << c.level;
    }
}

// The returned pointer stays the same from call to call, so a caller that needs a name after
// asking for the next one must copy it first.
TEST_F(LevelStoreTest, QuestionFileNameReusesItsOneBuffer) {
    LevelStore store;
    const char* first = store.questionFileName(1, KIND_KANA);
    const char* second = store.questionFileName(2, KIND_OTHER);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "RAVIKo02.MON");
}

// The prefix picks the base as in strtol with base 0: "0x1F" is 31, "010" is octal 8, and "0x"
// gives 0 from its leading zero alone. Byte 1A ends the text, so "6", 1A, "9" reads as 6, and a
// leading 1A leaves no number at all. Text without a number changes nothing.
TEST_F(LevelStoreTest, ReadsTheLevelFileLikeStrtolAndKeepsTheLowSixteenBits) {
    struct Case {
        const char* content;
        std::int16_t level;
    };
    // The store starts each case at level 5, so 5 means "left as it was".
    const std::vector<Case> cases = {
        {"7", 7},
        {"  12xyz", 12},
        {"\r\n\t9\r\n", 9},
        {"+4", 4},
        {"-3", -3},
        {"0x1F", 31},
        {"010", 8},
        {"0x", 0},
        {"", 5},
        {"abc", 5},
        {"- 3", 5},
        {"\x1A"
         "9",
         5},
        {"6\x1A"
         "9",
         6},
        {"70000", 4464},               // 70000 − 65536
        {"-32769", 32767},             // wraps like a 16-bit int
        {"99999999999999999999", -1},  // saturates, and the low 16 bits of that are all ones
        {"20000000000000000000", -1},  // past 2^64: saturates too, never wraps round to 0
        {"18446744073709551714", -1},  // 2^64 + 98 is not 98
        {"\x82\xA0"
         "3",
         5},  // binary bytes before the number
    };
    for (const Case& c : cases) {
        writeFile("ravika.lvl", c.content);
        LevelStore store;
        store.currentLevel = 5;
        store.readLevel(KIND_ALPHABET);
        EXPECT_EQ(store.currentLevel, c.level) << '"' << c.content << '"';
    }
}

TEST_F(LevelStoreTest, MissingLevelFileMeansLevelOneButAnUnreadableOneKeepsTheLevelInMemory) {
    LevelStore store;
    store.currentLevel = 4;
    store.readLevel(KIND_KANA);
    EXPECT_EQ(store.currentLevel, 1);
    EXPECT_EQ(store.storedLevel(KIND_OTHER), 1);

    // A directory where the file should be cannot be read as one.
    std::filesystem::create_directory("ravikk.lvl");
    // Set again because the read above turned it into 1; a second 1 here would mean the directory
    // was taken for a missing file.
    store.currentLevel = 4;
    store.readLevel(KIND_KANA);
    EXPECT_EQ(store.currentLevel, 4);
}

TEST_F(LevelStoreTest, LevelFileWithoutReadPermissionKeepsTheLevel) {
    writeFile("raviko.lvl", "9");
    // Root ignores permission bits, so the mode of 0 only has an effect in a process without
    // privileges.
    test_support::runUnprivileged(directory_, [] {
        ASSERT_EQ(::chmod("raviko.lvl", 0), 0);
        ASSERT_EQ(::access("raviko.lvl", R_OK), -1) << "the level file is still readable";
        LevelStore store;
        store.readLevel(KIND_OTHER);
        // A new store starts at 1 and the file holds 9, so 1 shows that the content did not get
        // through.
        EXPECT_EQ(store.currentLevel, 1);
    });
}

TEST_F(LevelStoreTest, AKindWithoutAFileStartsAtLevelOneWhateverTheKindBeforeIt) {
    writeFile("ravika.lvl", "3");
    writeFile("raviko.lvl", "no digits");
    LevelStore store;
    EXPECT_EQ(store.currentLevel, 1);
    store.readLevel(KIND_ALPHABET);
    EXPECT_EQ(store.currentLevel, 3);
    // There is no ravikk.lvl, so the 3 just read for the other kind must not carry over.
    store.readLevel(KIND_KANA);
    EXPECT_EQ(store.currentLevel, 1);
    // A file that holds no integer keeps meaning what it did: the level stays.
    store.currentLevel = 3;
    store.readLevel(KIND_OTHER);
    EXPECT_EQ(store.currentLevel, 3);
    // storedLevel follows the same rule as readLevel: with no integer in the file it answers with
    // the current level, 3.
    EXPECT_EQ(store.storedLevel(KIND_OTHER), 3);
}

TEST_F(LevelStoreTest, LevelFilesOfALearnerAreInTheLearnersFolder) {
    std::filesystem::create_directories("learners/taro");
    writeFile("ravika.lvl", "7");
    LevelStore store;
    store.setFolder("learners/taro");
    store.readLevel(KIND_ALPHABET);
    // The 7 in the current directory is no fallback: a learner's folder without the file counts as
    // level 1.
    EXPECT_EQ(store.currentLevel, 1);
    store.currentLevel = 2;
    EXPECT_TRUE(store.writeLevel(KIND_ALPHABET));
    EXPECT_EQ(readFile("learners/taro/ravika.lvl"), "2");
    EXPECT_EQ(readFile("ravika.lvl"), "7");
}

TEST_F(LevelStoreTest, WritesExactlyTheDigitsAndLeavesNoOtherFile) {
    LevelStore store;
    // The long value comes before the short one on purpose: "1" written in place over "32767"
    // without truncating would read back as "12767".
    for (const auto& [level, digits] : std::vector<std::pair<std::int16_t, std::string>>{
             {12, "12"}, {-5, "-5"}, {32767, "32767"}, {1, "1"}}) {
        store.currentLevel = level;
        store.writeLevel(KIND_OTHER);
        EXPECT_EQ(readFile("raviko.lvl"), digits);
    }
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"raviko.lvl"});
    // What was written reads back.
    store.currentLevel = 0;
    // Memory was set to 0 first, so the 1 can only come from the file.
    store.readLevel(KIND_OTHER);
    EXPECT_EQ(store.currentLevel, 1);
}

TEST_F(LevelStoreTest, ReplacesTheFileWithACompleteCopyFromTheSameDirectory) {
    writeFile("ravikk.lvl", "4");
    std::vector<std::string> seen;
    // Stands in for the store's rename step and runs inside writeLevel, at the moment when both
    // files exist; its result tells the store whether the replacement worked.
    LevelStore store([&](const std::filesystem::path& from, const std::filesystem::path& to) {
        seen.push_back(to.string());
        // The old level is still in place and the new one is complete beside it.
        EXPECT_EQ(readFile(to.string()), "4");
        EXPECT_EQ(readFile(from.string()), "27");
        // A rename replaces a file in one step only within one file system, which a shared
        // directory ensures. The paths are made absolute first because a bare name has an empty
        // parent.
        EXPECT_EQ(std::filesystem::absolute(from).parent_path(), std::filesystem::absolute(to).parent_path());
        return ::rename(from.c_str(), to.c_str()) == 0;
    });
    store.currentLevel = 27;
    store.writeLevel(KIND_KANA);
    EXPECT_EQ(seen, std::vector<std::string>{"ravikk.lvl"});
    EXPECT_EQ(readFile("ravikk.lvl"), "27");
}

TEST_F(LevelStoreTest, WriteStoppedBeforeTheRenameLeavesTheOldLevelIntact) {
    writeFile("ravika.lvl", "4");
    LevelStore store([](const std::filesystem::path&, const std::filesystem::path&) { return false; });
    SaveFailureReport report;
    store.reportFailuresTo(report);
    store.currentLevel = 9;
    EXPECT_FALSE(store.writeLevel(KIND_ALPHABET));
    EXPECT_TRUE(report.reported());
    EXPECT_EQ(readFile("ravika.lvl"), "4");
    EXPECT_EQ(store.currentLevel, 9);
    // The finished copy has to be removed when the rename is refused, or it would show up here as
    // a second entry.
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"ravika.lvl"});
}

// A regular file cannot be renamed over a directory, so this failure comes from the real file
// system, not from a substituted function.
TEST_F(LevelStoreTest, WriteOverADirectoryFailsWithoutLeftovers) {
    std::filesystem::create_directory("ravika.lvl");
    LevelStore store;
    store.currentLevel = 6;
    EXPECT_FALSE(store.writeLevel(KIND_ALPHABET));
    EXPECT_TRUE(std::filesystem::is_directory("ravika.lvl"));
    EXPECT_EQ(directoryEntries(), std::vector<std::string>{"ravika.lvl"});
    EXPECT_EQ(store.currentLevel, 6);
}

TEST_F(LevelStoreTest, UnwritableDirectoryKeepsTheLevelInMemoryOnly) {
    // A directory that no longer exists refuses every new file, even to root.
    const auto gone = directory_ / "gone";
    std::filesystem::create_directory(gone);
    // Entered before it is removed, since a missing directory cannot be entered.
    std::filesystem::current_path(gone);
    std::filesystem::remove(gone);
    LevelStore store;
    SaveFailureReport report;
    store.reportFailuresTo(report);
    store.currentLevel = 8;
    EXPECT_FALSE(store.writeLevel(KIND_OTHER));
    EXPECT_FALSE(store.writeLevel(KIND_KANA));
    EXPECT_EQ(store.currentLevel, 8);
    // The levels not saved stay this run's, for the next challenge of their kind.
    store.currentLevel = 1;
    store.readLevel(KIND_OTHER);
    EXPECT_EQ(store.currentLevel, 8);
    // Unsaved levels are remembered per kind: both refused writes left 8, while the alphabet kind
    // had no write and no file and so gives 1.
    EXPECT_EQ(store.storedLevel(KIND_KANA), 8);
    EXPECT_EQ(store.storedLevel(KIND_ALPHABET), 1);
    // Told (spoken and on standard error, once in the run: see the program's tests).
    EXPECT_TRUE(report.reported());
    std::filesystem::current_path(directory_);
    EXPECT_TRUE(directoryEntries().empty());
}

TEST_F(LevelStoreTest, ReadOnlyDirectoryOrLevelFileIsLeftAsItWas) {
    writeFile("ravikk.lvl", "3");
    test_support::runUnprivileged(directory_, [this] {
        ::chmod("ravikk.lvl", 0444);
        LevelStore store;
        store.currentLevel = 5;
        // POSIX rename checks the directory's permissions, not those of the file it replaces, so
        // the refusal has to come from the level file's own mode.
        EXPECT_FALSE(store.writeLevel(KIND_KANA));
        EXPECT_EQ(readFile("ravikk.lvl"), "3");

        ::chmod(directory_.c_str(), 0555);
        // Mode 0555 stops new files from being created. It is lifted right afterwards, since the
        // directory's entries could not be deleted under it.
        EXPECT_FALSE(store.writeLevel(KIND_ALPHABET));
        ::chmod(directory_.c_str(), 0755);
        EXPECT_EQ(directoryEntries(), std::vector<std::string>{"ravikk.lvl"});
        EXPECT_EQ(store.currentLevel, 5);
    });
}

TEST_F(LevelStoreTest, ResetWritesOneToAllThreeFilesAndSaysSo) {
    writeFile("ravikk.lvl", "7");
    writeFile("ravika.lvl", "0x10");
    AppFakes fakes;
    LevelStore store;
    store.currentLevel = 12;
    // The three files start out differently, as "7", as hexadecimal 16 and as missing, so the
    // reset must both overwrite and create.
    store.resetLevels(fakes.view);
    EXPECT_EQ(store.currentLevel, 1);
    for (const char* name : {"ravikk.lvl", "ravika.lvl", "raviko.lvl"}) {
        EXPECT_EQ(readFile(name), "1") << name;
    }
    // Comparing the whole list also proves that there is one message for the reset, not one per
    // file.
    EXPECT_EQ(fakes.events, std::vector<std::string>{"message:全てのレベルをクリアしました"});
}

}  // namespace
