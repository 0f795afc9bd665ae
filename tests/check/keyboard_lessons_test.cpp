// Each keyboard's shipped lessons, seeded as the ravik command seeds a learner's folder for that
// keyboard, are passable on that keyboard: the lesson check (the very names the announcement
// makes on that keyboard) finds nothing that stops a learner; and a question another keyboard's
// lessons ask that the learner's keyboard cannot answer is reported.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/key_name_table.h"
#include "app/lesson_check.h"
#include "keyboard/keyboard_profile.h"
#include "platform/sjis.h"
#include "programs/ravik/data_folder.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using keyboard::KeyboardProfile;
using platform::KeyboardKind;

std::size_t levelsOf(const fs::path& folder, char kind) {
    std::size_t levels = 0;
    while (fs::exists(folder / ("RAVIK" + std::string(1, kind) + (levels + 1 < 10 ? "0" : "") +
                                std::to_string(levels + 1) + ".MON"))) {
        ++levels;
    }
    return levels;
}

std::string describe(const lesson_check::Report& report) {
    std::string all;
    for (const auto& finding : report.findings) {
        if (finding.severity != lesson_check::Severity::NOTE) {
            all += finding.file + ":" + std::to_string(finding.line) + " " +
                   platform::sjisToUtf8(finding.text) + "\n";
        }
    }
    return all;
}

TEST(KeyboardLessons, EveryShippedLevelOfEachKeyboardIsPassableOnIt) {
    const fs::path shipped = test_support::ScratchDirectory::dataDirectory();
    if (shipped.empty()) {
        GTEST_SKIP() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
    }
    struct Expected {
        KeyboardKind kind;
        std::size_t alphabet;
        std::size_t kana;
        std::size_t other;
        std::size_t words;  ///< in romaji everywhere, in kana input where there is a カナ lock
    };
    for (const Expected& expected :
         {Expected{KeyboardKind::PC98, 10, 10, 6, 10}, Expected{KeyboardKind::JIS, 10, 10, 7, 10},
          Expected{KeyboardKind::US, 10, 0, 7, 10}}) {
        const KeyboardProfile& profile = KeyboardProfile::of(expected.kind);
        SCOPED_TRACE(std::string(profile.name()));
        test_support::ScratchDirectory scratch;
        const fs::path folder = ravik_launcher::keyboardFolder(scratch.path(), expected.kind);
        EXPECT_EQ(ravik_launcher::seedKeyboardFolder(shipped, folder, expected.kind),
                  std::vector<std::string>{});
        EXPECT_EQ(levelsOf(folder, 'a'), expected.alphabet);
        EXPECT_EQ(levelsOf(folder, 'k'), expected.kana);
        EXPECT_EQ(levelsOf(folder, 'o'), expected.other);
        EXPECT_EQ(levelsOf(folder, 'w'), expected.words);

        const lesson_check::Report report = lesson_check::checkDataFolder(folder, nullptr, profile);
        EXPECT_EQ(report.count(lesson_check::Severity::BLOCKING), 0u) << describe(report);
        EXPECT_EQ(report.count(lesson_check::Severity::WARNING), 0u) << describe(report);
    }
}

// Each keyboard's "other keys" lessons are graded like the PC-9801's: humane at first (several
// seconds a question, three wrong answers or more), then no more time a question nor more
// wrong answers than the level before, and stricter at the end.
TEST(KeyboardLessons, EachKeyboardsOtherKeysGetStricterLevelByLevel) {
    const fs::path shipped = test_support::ScratchDirectory::dataDirectory();
    if (shipped.empty()) {
        GTEST_SKIP() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
    }
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS, KeyboardKind::US}) {
        const KeyboardProfile& profile = KeyboardProfile::of(kind);
        const fs::path folder = shipped / profile.dataSubfolder();
        struct Level {
            std::string name;
            int time;
            int errors;
            int questions;
        };
        std::vector<Level> levels;
        for (std::size_t n = 1; n <= levelsOf(folder, 'o'); ++n) {
            const std::string name = std::string("RAVIKo") + (n < 10 ? "0" : "") + std::to_string(n) + ".MON";
            lesson_check::Report ignored;
            const auto file =
                lesson_check::checkQuestionFile(folder / name, KIND_OTHER, KeyNameTable{}, ignored);
            ASSERT_TRUE(file) << name;
            ASSERT_TRUE(file->timeLimit && file->errorLimit) << name;
            levels.push_back(
                {name, *file->timeLimit, *file->errorLimit, static_cast<int>(file->questions.size())});
        }
        ASSERT_GE(levels.size(), 5u) << profile.name();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Level& level = levels[i];
            EXPECT_GE(level.questions, 10) << profile.name() << " " << level.name;
            EXPECT_LE(level.questions, 30) << profile.name() << " " << level.name;
            if (i > 0) {
                const Level& before = levels[i - 1];
                EXPECT_LE(level.time * before.questions, before.time * level.questions)
                    << profile.name() << ": " << level.name << " allows more time a question than "
                    << before.name;
                EXPECT_LE(level.errors, before.errors) << profile.name() << " " << level.name;
            }
        }
        EXPECT_GE(levels.front().time, 8 * levels.front().questions) << profile.name();
        EXPECT_GE(levels.front().errors, 3) << profile.name();
        EXPECT_LT(levels.back().time * levels.front().questions,
                  levels.front().time * levels.back().questions)
            << profile.name();
        EXPECT_LT(levels.back().errors, levels.front().errors) << profile.name();
    }
}

TEST(KeyboardLessons, QuestionsTheLearnersKeyboardCannotAnswerAreReported) {
    const fs::path shipped = test_support::ScratchDirectory::dataDirectory();
    if (shipped.empty()) {
        GTEST_SKIP() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
    }
    struct Case {
        KeyboardKind seededFor;
        KeyboardKind owned;
        const char* question;  ///< one of the questions found unanswerable
    };
    const Case cases[] = {
        {KeyboardKind::PC98, KeyboardKind::JIS, "ﾍﾙﾌﾟ"},     // a key the JIS keyboard lacks
        {KeyboardKind::PC98, KeyboardKind::US, "ﾑﾍﾝｶﾝ"},     // a key the US keyboard lacks
        {KeyboardKind::JIS, KeyboardKind::US, "ﾊﾝｶｸｾﾞﾝｶｸ"},  // likewise
        {KeyboardKind::US, KeyboardKind::PC98, "ｴﾝﾄﾞ"},      // the PC-9801 has no End
        {KeyboardKind::JIS, KeyboardKind::US, "ﾁ"},          // no kana without a カナ lock
    };
    for (const Case& c : cases) {
        test_support::ScratchDirectory scratch;
        ravik_launcher::seedKeyboardFolder(shipped, scratch.path(), c.seededFor);
        const lesson_check::Report report =
            lesson_check::checkDataFolder(scratch.path(), nullptr, KeyboardProfile::of(c.owned));
        const std::string question = platform::utf8ToSjis(c.question).value();
        const bool found =
            std::any_of(report.findings.begin(), report.findings.end(), [&](const auto& finding) {
                return finding.problem == lesson_check::Problem::UNANSWERABLE && finding.text == question;
            });
        EXPECT_TRUE(found) << c.question << ": " << describe(report);
        EXPECT_TRUE(report.blocked());
    }
}

}  // namespace

namespace {

TEST(KeyboardLessons, AWordIsCheckedForKanaInputOnlyOnAKeyboardWithAKanaLock) {
    test_support::ScratchDirectory scratch;
    // ゐ has no kana key (nor a half-width form), but romaji spells it (wyi).
    scratch.write("RAVIKw01.MON", *platform::utf8ToSjis("ことば\n60\n3\nゐど\nさかな\n"));
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS, KeyboardKind::US}) {
        const KeyboardProfile& profile = KeyboardProfile::of(kind);
        lesson_check::Report report;
        ASSERT_TRUE(lesson_check::checkQuestionFile(scratch.path() / "RAVIKw01.MON", KIND_WORDS,
                                                    KeyNameTable{}, report, profile));
        const auto blocking =
            std::count_if(report.findings.begin(), report.findings.end(), [](const auto& f) {
                return f.problem == lesson_check::Problem::WORD_NOT_BY_KANA_KEYS && f.line == 4;
            });
        EXPECT_EQ(blocking, profile.hasKanaLock() ? 1 : 0) << profile.name() << "\n" << describe(report);
        EXPECT_EQ(report.blocked(), profile.hasKanaLock()) << profile.name() << "\n" << describe(report);
    }
}

}  // namespace
