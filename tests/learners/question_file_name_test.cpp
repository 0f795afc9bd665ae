// The one rule for question file names, as the program writes them and every reader reads them.

#include "learners/question_file_name.h"

#include <gtest/gtest.h>

namespace {

TEST(QuestionFileName, IsReadBackAsItIsWrittenAndOnlyThenOpened) {
    struct Case {
        const char* name;
        bool parsed;
        ChallengeKind kind;
        int level;
        bool opened;
        bool looksLikeOne;
    };
    const Case cases[] = {
        {"RAVIKa01.MON", true, KIND_ALPHABET, 1, true, true},
        {"RAVIKk12.MON", true, KIND_KANA, 12, true, true},
        {"RAVIKo99.MON", true, KIND_OTHER, 99, true, true},
        {"RAVIKw03.MON", true, KIND_WORDS, 3, true, true},
        // Past 99 the name grows a digit; the program opens it, and seeding copies it.
        {"RAVIKo100.MON", true, KIND_OTHER, 100, true, true},
        {"RAVIKa32767.MON", true, KIND_ALPHABET, 32767, true, true},
        // Names a level but is not the name the program formats.
        {"RAVIKa1.MON", true, KIND_ALPHABET, 1, false, true},
        {"RAVIKa001.MON", true, KIND_ALPHABET, 1, false, true},
        {"RAVIKa00.MON", false, KIND_ALPHABET, 0, false, true},
        {"RAVIKa32768.MON", false, KIND_ALPHABET, 0, false, true},
        {"RAVIKa123456.MON", false, KIND_ALPHABET, 0, false, true},
        {"ravika01.mon", false, KIND_ALPHABET, 0, false, true},
        {"RAVIKA01.MON", false, KIND_ALPHABET, 0, false, true},
        {"RAVIKx01.MON", false, KIND_ALPHABET, 0, false, false},
        {"RAVIKa.MON", false, KIND_ALPHABET, 0, false, false},
        {"RAVIKa01.MON.txt", false, KIND_ALPHABET, 0, false, false},
        {"ravik.dat", false, KIND_ALPHABET, 0, false, false},
    };
    for (const auto& c : cases) {
        const auto parsed = learners::parseQuestionFileName(c.name);
        ASSERT_EQ(parsed.has_value(), c.parsed) << c.name;
        if (parsed) {
            EXPECT_EQ(parsed->kind, c.kind) << c.name;
            EXPECT_EQ(parsed->level, c.level) << c.name;
        }
        EXPECT_EQ(learners::isOpenedQuestionFileName(c.name), c.opened) << c.name;
        EXPECT_EQ(learners::looksLikeQuestionFileName(c.name), c.looksLikeOne) << c.name;
    }
    EXPECT_EQ(learners::questionFileName(KIND_KANA, 7), "RAVIKk07.MON");
    EXPECT_EQ(learners::questionFileName(KIND_OTHER, 100), "RAVIKo100.MON");
}

}  // namespace
