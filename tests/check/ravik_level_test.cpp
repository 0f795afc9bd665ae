// ravik-level: a teacher sees and sets a learner's level; only levels that name a lesson (or the
// end of the lessons) are written, as the level store writes them, and each is recorded in the
// learner's history.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/level_store.h"
#include "learners/history.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_directory.h"

namespace {

test_support::CommandOutput runLevel(const std::string& arguments,
                                     const std::string& locale = "env -u LANGUAGE LC_ALL=C") {
    return test_support::runCommand(locale + " '" RAVIK_LEVEL_PATH "' -d . " + arguments + " 2>&1");
}

}  // namespace

TEST(RavikLevel, SetsALevelThatNamesALessonAndRecordsIt) {
    const test_support::ScratchDirectory folder("ravik-level");
    ASSERT_GT(folder.copyShippedData(), 20);
    std::filesystem::create_directories("learners/hana");
    test_support::writeFile("learners/hana/ravika.lvl", "3");

    const auto set = runLevel("-l hana alphabet 5");
    EXPECT_EQ(set.status, 0) << set.out;
    EXPECT_EQ(set.out, "hana: alphabet 3 -> 5 (RAVIKa05.MON)\n");
    // Written as RAVIK writes levels, and read back by RAVIK's own level store.
    EXPECT_EQ(folder.read("learners/hana/ravika.lvl"), "5");
    LevelStore store;
    store.setFolder("learners/hana");
    EXPECT_EQ(store.storedLevel(KIND_ALPHABET), 5);
    const auto history = learners::readHistory("learners/hana/history.jsonl");
    ASSERT_EQ(history.records.size(), 1u);
    EXPECT_EQ(history.skippedLines, 0);
    const auto& record = history.records.front();
    EXPECT_EQ(record.outcome, learners::Outcome::LEVEL_SET);
    EXPECT_EQ(record.kind, KIND_ALPHABET);
    EXPECT_EQ(record.level, 5);
    EXPECT_EQ(record.levelBefore, 3);

    // The level after the last lesson is every lesson passed; the checker finds nothing to say.
    EXPECT_EQ(runLevel("-l hana kana 11").out, "hana: kana 1 -> 11 (every lesson passed)\n");
    EXPECT_EQ(test_support::runCommand("'" RAVIK_CHECK_PATH "' -q . 2>&1").status, 0);

    // The words challenge has levels of its own, set and listed as the key challenges' are.
    EXPECT_EQ(runLevel("-l hana words 3").out, "hana: words 1 -> 3 (RAVIKw03.MON)\n");
    EXPECT_EQ(folder.read("learners/hana/ravikw.lvl"), "3");

    EXPECT_EQ(runLevel("-l hana").out,
              "hana: alphabet 5 (RAVIKa05.MON)\nhana: kana 11 (every lesson passed)\nhana: other 1 "
              "(RAVIKo01.MON)\nhana: words 3 (RAVIKw03.MON)\n");
    EXPECT_EQ(learners::readHistory("learners/hana/history.jsonl").records.size(), 3u);
}

TEST(RavikLevel, RefusesLevelsThatStrandALearnerAndChangesNothing) {
    const test_support::ScratchDirectory folder("ravik-level");
    ASSERT_GT(folder.copyShippedData(), 20);
    std::filesystem::create_directories("learners/hana");
    std::filesystem::create_directories("learners/taro");
    test_support::writeFile("learners/hana/ravika.lvl", "3");
    struct Case {
        const char* arguments;
        int status;
        const char* says;
    };
    for (const Case& c : {
             Case{"-l hana alphabet 12", 1,
                  "ravik-level: level 12 of alphabet names no lesson of this data folder (no lesson: "
                  "RAVIKa12.MON is missing); a level from 1 to 11 can be set\n"},
             Case{"-l hana alphabet 0", 1,
                  "ravik-level: level 0 of alphabet names no lesson of this data folder (no lesson: "
                  "RAVIKa00.MON is missing); a level from 1 to 11 can be set\n"},
             Case{"-l hana alphabet 08", 2, "ravik-level: 08: a level is written in digits alone"},
             Case{"-l hana alphabet 0x5", 2, "ravik-level: 0x5: a level is written in digits alone"},
             Case{"-l hana alphabet 99999", 2, "ravik-level: 99999: a level is written in digits alone"},
             Case{"-l hana letters 2", 2,
                  "ravik-level: letters: the kind is one of: alphabet, kana, other, words ("},
             // The drill has no levels.
             Case{"-l hana drill 2", 2,
                  "ravik-level: drill: the kind is one of: alphabet, kana, other, words ("},
             Case{"alphabet 2", 2,
                  "ravik-level: the data folder has learners: say whose level with --learner"},
             Case{"-l nobody alphabet 2", 1, "ravik-level: no learner nobody in .\n"},
         }) {
        const auto run = runLevel(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.out;
        EXPECT_TRUE(run.out.starts_with(c.says)) << c.arguments << ": " << run.out;
        EXPECT_EQ(folder.read("learners/hana/ravika.lvl"), "3") << c.arguments;
        EXPECT_FALSE(std::filesystem::exists("learners/hana/history.jsonl")) << c.arguments;
    }
    // The message lists the kinds themselves: every one with levels, and no other.
    const std::string refused = runLevel("-l hana letters 2").out;
    for (const ChallengeKind kind : ALL_CHALLENGE_KINDS) {
        EXPECT_EQ(refused.find(std::string(" ") + learners::kindKeyword(kind)) != std::string::npos,
                  hasLevels(kind))
            << learners::kindKeyword(kind) << ": " << refused;
    }
    const auto japanese = runLevel("-l hana alphabet 12", "env LC_ALL=C.UTF-8 LANGUAGE=ja");
    EXPECT_EQ(japanese.out,
              "ravik-level: レベル 12 (alphabet) に当たる課題がこのデータフォルダーにありません (課題なし: "
              "RAVIKa12.MON がありません)。設定できるレベルは 1 から 11 です\n");
}
