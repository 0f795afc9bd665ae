// The check of a learner's level files against the lessons, called as RAVIK and ravik-check call
// it: which texts are plain levels, and levels kept for another keyboard profile's lessons.

#include <gtest/gtest.h>

#include "app/lesson_check.h"
#include "tests/support/scratch_directory.h"

// Blanks and line ends around the number are ignored and 0 may stand alone, but a leading zero, a
// base prefix, a sign, a second number or any byte after the digits makes the text not plain. So "
// 7\r\n" passes while 08 and 0x05 do not, and an empty text fails for want of a digit.
TEST(LevelCheck, APlainLevelIsDigitsAloneAsRavikWritesThem) {
    struct Case {
        const char* text;
        bool plain;
    };
    for (const Case& c : {Case{"5", true}, Case{"12\n", true}, Case{" 7\r\n", true}, Case{"0", true},
                          Case{"08", false}, Case{"0x05", false}, Case{"+3", false}, Case{"-1", false},
                          Case{"3 4", false}, Case{"", false}, Case{"5分", false}}) {
        EXPECT_EQ(lesson_check::isPlainLevel(c.text), c.plain) << c.text;
    }
}

TEST(LevelCheck, LevelsOfAnotherProfilesLessonsAreBlocking) {
    const test_support::ScratchDirectory folder("ravik-level-check");
    test_support::writeFile("ravika.lvl", "2");
    // Level 2 names one of these lessons, so the level itself gives no finding and a count of 1
    // can come only from the profiles: jis against pc98 gives one, pc98 against pc98 none.
    const lesson_check::LessonLevels lessons{{KIND_ALPHABET, {1, 2, 3}}};
    for (const auto& [recorded, checked, told] :
         {std::tuple{"jis", "pc98", true}, std::tuple{"pc98", "pc98", false},
          std::tuple{"us", "us", false}}) {
        lesson_check::Report report;
        lesson_check::checkLevelFiles(".", lessons, report, std::string(recorded),
                                      lesson_check::LevelCheckOptions{checked});
        ASSERT_EQ(report.findings.size(), told ? 1u : 0u) << recorded << " " << checked;
        if (told) {
            EXPECT_EQ(report.findings[0].problem, lesson_check::Problem::LEVEL_OF_OTHER_PROFILE);
            EXPECT_EQ(report.findings[0].severity, lesson_check::Severity::BLOCKING);
            EXPECT_EQ(report.findings[0].text, recorded);
        }
    }
}
