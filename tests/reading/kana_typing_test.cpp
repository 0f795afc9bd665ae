// The romaji table and the typing of kana: every spelling of the shipped table types its kana,
// the ambiguous spellings go the way the input methods take them, and a wrong key is refused at
// once, in romaji and in kana input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/kana_typing.h"
#include "reading/romaji_table.h"
#include "reading/word_question.h"

namespace {

using reading::KanaTyping;
using reading::RomajiTable;

// The table is read once, on the first call, and lives until the program ends, so the returned
// reference stays valid. A failed load yields an empty table here, because GTEST_FAIL cannot be
// used in a function that returns a value; SetUp turns the empty table into the failure.
const RomajiTable& shippedTable() {
    static const RomajiTable table = [] {
        const char* folder = std::getenv("RAVIK_DATA_DIR");
        auto loaded = RomajiTable::load(std::filesystem::path(folder ? folder : ".") / "romaji_table.txt");
        return loaded ? *loaded : RomajiTable{};
    }();
    return table;
}

std::u32string u32(std::string_view utf8) {
    return platform::decodeUtf8(utf8);
}

/// Types the keys; returns the index of the first key refused, or -1 when all were taken.
int firstRefused(KanaTyping& typing, std::string_view keys) {
    // Stops at the first refusal and sends none of the keys after it, so the typing object keeps
    // the state it had reached there. Some tests ignore the result and call this just to type the
    // keys.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!typing.typeRomaji(keys[i]).accepted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

class KanaTypingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (shippedTable().empty()) {
            GTEST_FAIL() << "the shipped romaji table was not found in RAVIK_DATA_DIR";
        }
    }
};

// Gives each unconditional row a KanaTyping whose whole reading is that row's kana, so the row's
// last key must also finish the reading.
TEST_F(KanaTypingTest, EverySpellingOfTheTableTypesItsKanaAndCompletesOnItsLastKey) {
    int rows = 0;
    for (const reading::RomajiSpelling& row : shippedTable().spellings()) {
        // A conditional row depends on what follows it: a lone n for ん needs a consonant next, so
        // with nothing after it the reading could not finish.
        if (row.condition != reading::SpellingCondition::NONE) {
            continue;
        }
        ++rows;
        KanaTyping typing(shippedTable(), row.kana);
        std::u32string completed;
        for (std::size_t i = 0; i < row.spelling.size(); ++i) {
            const auto step = typing.typeRomaji(row.spelling[i]);
            ASSERT_TRUE(step.accepted) << row.spelling << " refused at key " << i;
            for (const auto& unit : step.completed) {
                completed += unit;
            }
            // For a three-key spelling such as sha, the keys at 0 and 1 must leave completed
            // empty.
            if (i + 1 < row.spelling.size()) {
                EXPECT_TRUE(step.completed.empty()) << row.spelling << " completed early at key " << i;
            }
        }
        EXPECT_TRUE(typing.finished()) << row.spelling;
        EXPECT_EQ(completed, row.kana) << row.spelling;
    }
    // The loop would pass just as well on a table that had lost many of its rows; this floor on
    // the rows checked catches that.
    EXPECT_GT(rows, 250);
    EXPECT_EQ(shippedTable().doubledKana(), U"っ");
}

struct Spelled {
    const char* reading;  // UTF-8 kana
    const char* keys;
    int refusedAt;  // -1: every key taken
    bool finished;
};

TEST_F(KanaTypingTest, AmbiguousSpellingsGoAsInputMethodsTakeThem) {
    // refusedAt counts keys from 0. In kani for かんい, i at 3 is refused, because a lone n is no ん
    // before a vowel. In nna for んな the second n completes ん, so な still lacks its own n and a at
    // 2 is refused. In att for あっ no consonant follows っ to be doubled, so t at 1 is refused. hon
    // is taken whole yet unfinished, since its last n still waits for a second.
    const Spelled cases[] = {
        // ん: nn, n', xn, and n alone before a consonant, but not before a vowel, y or at the end.
        {"かんじ", "kanji", -1, true},
        {"かんじ", "kannji", -1, true},
        {"かんい", "kan'i", -1, true},
        {"かんい", "kanni", -1, true},
        {"かんい", "kani", 3, false},
        {"こんや", "konya", 3, false},
        {"こんや", "konnya", -1, true},
        {"ほん", "hon", -1, false},
        {"ほん", "honn", -1, true},
        {"ほん", "hoxn", -1, true},
        {"んな", "nnna", -1, true},
        {"んな", "nna", 2, false},
        {"でんわ", "denwa", -1, true},
        {"ほん、", "hon,", -1, true},
        // っ: the next consonant doubled, or xtu / ltu / xtsu / ltsu.
        {"きって", "kitte", -1, true},
        {"きって", "kixtute", -1, true},
        {"きって", "kiltsute", -1, true},
        {"きって", "kitsute", 3, false},
        {"まっちゃ", "maccha", -1, true},
        {"まっちゃ", "mattya", -1, true},
        {"きっぷ", "kippu", -1, true},
        {"きっぷ", "kikpu", 2, false},
        {"あっ", "axtu", -1, true},
        {"あっ", "att", 1, false},
        {"がっこう", "gakkou", -1, true},
        // The spellings of the systems side by side.
        {"しち", "sichi", -1, true},
        {"しち", "shiti", -1, true},
        {"つふじ", "tuhuzi", -1, true},
        {"つふじ", "tsufuji", -1, true},
        {"しゃじゃ", "syazya", -1, true},
        {"しゃじゃ", "shaja", -1, true},
        {"じゃ", "jya", -1, true},
        {"しゃ", "sixya", -1, true},
        {"を", "wo", -1, true},
        {"を", "o", 0, false},
        // ヴ and small kana.
        {"ヴァイオリン", "vaiorinn", -1, true},
        {"ヴァイオリン", "vuxaiorinn", -1, true},
        {"ぁぃぅぇぉ", "xalixulexo", -1, true},
        {"ゃゅょゎ", "xyalyuxyoxwa", -1, true},
        {"ティー", "thi-", -1, true},
        {"ファン", "fann", -1, true},
        // Capital letters count as the letters.
        {"さかな", "SaKaNa", -1, true},
        // Wrong keys are refused at the first of them.
        {"さかな", "sakana", -1, true},
        {"さかな", "sk", 1, false},
        {"さかな", "sakanq", 5, false},
        {"ねこ", "neko-", 4, true},
        {"ねこ", "x", 0, false},
    };
    for (const Spelled& c : cases) {
        KanaTyping typing(shippedTable(), u32(c.reading));
        EXPECT_EQ(firstRefused(typing, c.keys), c.refusedAt) << c.reading << " by " << c.keys;
        if (c.refusedAt < 0) {
            EXPECT_EQ(typing.finished(), c.finished) << c.reading << " by " << c.keys;
        }
    }
}

TEST_F(KanaTypingTest, TheKeyThatSettlesAKanaIsTheOneThatCompletesIt) {
    KanaTyping kanji(shippedTable(), U"かんじ");
    firstRefused(kanji, "kan");
    EXPECT_EQ(kanji.typedKana(), U"か");
    const auto j = kanji.typeRomaji('j');
    ASSERT_EQ(j.completed.size(), 1u);
    EXPECT_EQ(j.completed[0], U"ん");
    // The j does two jobs: it settles the n before it as a whole ん, and it is already the first
    // key of じ.
    EXPECT_EQ(kanji.pendingRomaji(), "j");

    KanaTyping kitte(shippedTable(), U"きって");
    firstRefused(kitte, "kit");
    EXPECT_EQ(kitte.typedKana(), U"き");
    // The second t completes っ and also counts as the first key of て, which is why kitte needs
    // just e after it.
    const auto t = kitte.typeRomaji('t');
    ASSERT_EQ(t.completed.size(), 1u);
    EXPECT_EQ(t.completed[0], U"っ");

    KanaTyping kya(shippedTable(), U"きゃく");
    firstRefused(kya, "ky");
    const auto a = kya.typeRomaji('a');
    ASSERT_EQ(a.completed.size(), 1u);
    EXPECT_EQ(a.completed[0], U"きゃ");
}

TEST_F(KanaTypingTest, TheLearnerIsToldTheNextKanaAndItsKeys) {
    KanaTyping typing(shippedTable(), U"がっこう");
    EXPECT_EQ(typing.nextKana(), U"が");
    EXPECT_EQ(typing.nextRomaji(), "ga");
    firstRefused(typing, "ga");
    EXPECT_EQ(typing.nextKana(), U"っ");
    // The hint for っ depends on the kana after it: こ is typed ko, so its k is shown doubled.
    EXPECT_EQ(typing.nextRomaji(), "kk");
    EXPECT_EQ(typing.nextKanaKeys(), U"ｯ");

    KanaTyping sha(shippedTable(), U"しゃしん");
    EXPECT_EQ(sha.nextKana(), U"しゃ");
    EXPECT_EQ(sha.nextRomaji(), "sha");
    firstRefused(sha, "sy");
    // The hint follows the keys already typed: before the first key it is sha, but after sy that
    // spelling is out of reach and sya is offered.
    EXPECT_EQ(sha.nextRomaji(), "sya");
    firstRefused(sha, "ashi");
    EXPECT_EQ(sha.nextKana(), U"ん");
    EXPECT_EQ(sha.nextRomaji(), "nn");

    KanaTyping ga(shippedTable(), U"が");
    EXPECT_EQ(ga.nextKanaKeys(), U"ｶﾞ");
}

TEST_F(KanaTypingTest, KanaInputTakesTheKanaKeysWithTheVoicedMarksAsKeysOfTheirOwn) {
    struct KanaCase {
        const char* reading;
        const char* keys;  // half-width kana, UTF-8
        int refusedAt;
    };
    // refusedAt counts kana, not UTF-8 bytes, because the keys are decoded before typing. For ぱん
    // by ﾊﾞﾝ, ﾊ at 0 fits and the mark at 1 is refused, as ぱ needs ﾟ. For がっこう by ｶﾞﾂ, the
    // full-size ﾂ at 2 does not count as the small っ.
    const KanaCase cases[] = {
        {"がっこう", "ｶﾞｯｺｳ", -1}, {"ぱん", "ﾊﾟﾝ", -1},         {"ヴァ", "ｳﾞｧ", -1}, {"ぱん", "ﾊﾞﾝ", 1},
        {"がっこう", "ｶﾞﾂ", 2},    {"ラーメン。", "ﾗｰﾒﾝ｡", -1}, {"か", "ｶﾞ", 1},
    };
    for (const KanaCase& c : cases) {
        KanaTyping typing(shippedTable(), u32(c.reading));
        const std::u32string keys = u32(c.keys);
        int refused = -1;
        for (std::size_t i = 0; i < keys.size() && refused < 0; ++i) {
            if (!typing.typeKana(keys[i]).accepted) {
                refused = static_cast<int>(i);
            }
        }
        EXPECT_EQ(refused, c.refusedAt) << c.reading << " by " << c.keys;
        if (c.refusedAt < 0) {
            EXPECT_TRUE(typing.finished()) << c.reading;
        }
    }
    // A romaji key in the middle of a kana typed in kana input is wrong, and the other way round.
    KanaTyping mixed(shippedTable(), U"ばか");
    EXPECT_TRUE(mixed.typeKana(U'ﾊ').accepted);
    // A refused key must leave the half-typed kana as it was: the voiced mark typed next still
    // completes ば.
    EXPECT_FALSE(mixed.typeRomaji('a').accepted);
    EXPECT_TRUE(mixed.typeKana(U'ﾞ').accepted);
    EXPECT_TRUE(mixed.typeRomaji('k').accepted);
    EXPECT_FALSE(mixed.typeKana(U'ｶ').accepted);
}

TEST(RomajiTableFormat, LinesThatDoNotFollowTheFormatAreLeftOutAndNamed) {
    std::vector<std::string> problems;
    const RomajiTable table = RomajiTable::parse(
        "# "
        "comment\nka\tか\nKA\tか\nshi\n(doubled)\tっ\tdoubled\nn\tん\tbefore-consonant\nna\tな\tsometimes\n",
        &problems);
    ASSERT_EQ(table.spellings().size(), 2u);
    EXPECT_EQ(table.spellings()[1].condition, reading::SpellingCondition::BEFORE_CONSONANT);
    EXPECT_EQ(table.doubledKana(), U"っ");
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("line 3"), std::string::npos);
    EXPECT_NE(problems[2].find("sometimes"), std::string::npos);
}

TEST(WordQuestionLine, ShownTextAndReadingAreSplitAtTheEqualsSign) {
    struct LineCase {
        const char* utf8Line;
        const char* shown;
        const char* reading;
        reading::WordQuestionProblem problem;
    };
    using P = reading::WordQuestionProblem;
    // Without an equals sign the text must be kana and serves as its own reading, turned into
    // hiragana: ラーメン gives らーめん, with the long mark kept. The full-width ＝ splits too, and the
    // spaces around it are dropped. Spaces inside the shown text stay, while those inside the
    // reading are removed.
    const LineCase cases[] = {
        {"さかな", "さかな", "さかな", P::NONE},
        {"ラーメン", "ラーメン", "らーめん", P::NONE},
        {"ｻｶﾅ", "ｻｶﾅ", "さかな", P::NONE},
        {"学校=がっこう", "学校", "がっこう", P::NONE},
        {"学校 ＝ ガッコウ", "学校", "がっこう", P::NONE},
        {"日曜日に 行きます=にちようびに いきます", "日曜日に 行きます", "にちようびにいきます", P::NONE},
        {"学校", "", "", P::NEEDS_READING},
        {"学校=学校", "", "", P::READING_NOT_KANA},
        {"=かな", "", "", P::EMPTY},
        {"学校=", "", "", P::EMPTY},
    };
    for (const LineCase& c : cases) {
        const auto sjis = platform::utf8ToSjis(c.utf8Line);
        ASSERT_TRUE(sjis) << c.utf8Line;
        P problem = P::NONE;
        const auto question = reading::parseWordQuestion(*sjis, &problem);
        EXPECT_EQ(problem, c.problem) << c.utf8Line;
        if (c.problem == P::NONE) {
            ASSERT_TRUE(question) << c.utf8Line;
            EXPECT_EQ(platform::sjisToUtf8(question->shown), c.shown);
            EXPECT_EQ(question->reading, u32(c.reading)) << c.utf8Line;
        } else {
            EXPECT_FALSE(question) << c.utf8Line;
        }
    }
}

}  // namespace
