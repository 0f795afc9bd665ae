// Scripted lessons through ravik-headless, as a learner goes through them: the question heard
// again, the way back told, the level reset confirmed, chords named by their own keys, Shift+ESC
// kept as the chord it was. Each lesson is checked against its transcript: lines that must
// appear in this order (others may come between), lines that must not appear, the exit status
// and the level files after it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_directory.h"

namespace {

// Runs scripted lessons through the headless program and checks each against what it should say,
// draw and leave behind. Each row of the table gives the starting files, the script and the
// expectations. The fixture lays these out in a scratch directory, runs the program there and
// hands back its exit status, transcript and error output. The level files are compared inside
// that run, while the directory is still in use, and the test body then checks the rest. The
// shared strings above the table must stay above it, because they are copied into its rows when it
// is built.
struct Lesson {
    const char* what;
    // Maps a file name in the scratch directory to its text. An empty map leaves the program with
    // only its ravik.dat and the script, so it starts without level files.
    std::map<std::string, std::string> files;  ///< UTF-8, written in Shift JIS
    // One command per line: a key with its modifiers after it, a lock switched on or off, or typed
    // text. A key can also be given by its code, as in "key 0x33", which the transcript shows as a
    // key line starting with 33.
    const char* script;
    // Each entry needs a line of its own, so a line listed twice must appear twice. The entries
    // are tab-separated transcript lines, compared whole unless they end in *.
    std::vector<std::string> inOrder;
    // Looked for in the whole transcript, not just after the last ordered line. Listing the tone
    // 70 240, which sounds at a wrong key, therefore states that no key in the lesson counted as
    // wrong.
    std::vector<std::string> never;
    // The rows that expect "end exit" have 0 here, and those that expect "end input", where the
    // script runs out before the learner leaves, have 3.
    int status;
    // Compared byte for byte, so "1" and "01" differ. The lesson that stops a challenge with
    // Shift+ESC relies on this: it starts with "01", and a level written anew as a number would
    // show up as "1". Files not named here are not checked.
    std::map<std::string, std::optional<std::string>> levelsAfter;  ///< nullopt: no such file
    /// The learner's keyboard (--keyboard), whose shipped key names the lesson uses; the
    /// PC-9801 keyboard when not given.
    const char* keyboard = nullptr;
};

// A question file: title, time limit in seconds, wrong answers allowed, then one question per
// line. The allowed number itself still passes: with 1 allowed, one wrong key passes and two fail,
// and with 0 the first wrong key already fails the challenge.
const std::string ALPHABET_1 = "一\n60\n1\na\ns\n";
// Spoken after the verdict and again after each key but ESC. The lesson that presses SPACE and
// RETURN before ESC therefore expects it three times.
const std::string RETURNS = "speak\tｴｽｹｰﾌﾟｷｰﾃﾞ ﾒﾆｭｰﾆ ﾓﾄﾞﾙﾖ";
// A line ending in * stands for every line that starts with what comes before it.
const std::string KANA_LOCK_ON = "speak\tｶﾅﾛｯｸｶﾞ ｵﾝﾀﾞﾖ ｶﾀｶﾅﾋﾗｶﾞﾅｷｰｶ ｽｸﾛｰﾙﾛｯｸﾃﾞ ｵﾌﾆ ｼﾃﾈ";
// The menu is drawn at the start as well as on each return to it, so finding it proves a return
// only when it is listed after the event that leads back.
const std::string MENU = "draw\t1 32 639 348\t   数字で選んでね*";
// A word may carry its reading after "=": 学校 is shown, がっこう is typed. In romaji the two words take
// 6 + 6 right keys, and one wrong key makes 13 with 12 right, hence the 92 percent. Their 3 + 4
// kana give 420 per minute when the time counts as one second.
const std::string WORDS_1 = "ことば\n60\n1\nさかな\n学校=がっこう\n";
// Expected twice in the US keyboard lesson, at the start and when the kana lock is switched, and
// forbidden in the JIS lesson, where kana input works.
const std::string ROMAJI_ONLY = "speak\tｺﾉ ｷｰﾎﾞｰﾄﾞﾆﾊ ｶﾅﾉ ｷｰｶﾞ ﾅｲﾖ ｺﾄﾊﾞﾊ ﾛｰﾏｼﾞﾃﾞ ｳｯﾃﾈ";

// In the expected key lines the fields are key code, character and modifier state, in hexadecimal.
// Z with Shift under the kana lock gives 29, AF, 23: 20 for the lock and 03 for Shift. Counts
// include wrong keys: the first kana input lesson has 8 right and 2 wrong, so 10 keys, and fails
// because its file allows one. ｶﾞ takes two keys there, ｶ and then ﾞ.
const std::vector<Lesson> LESSONS = {
    {"Ctrl+Grph+SPACE says the question again and is no attempt",
     {{"RAVIKa01.MON", ALPHABET_1}},
     "key 2\nkey SPACE CTRL GRPH\nkey A\nkey SPACE CTRL GRPH SHIFT\nkey S\nkey ESC\nkey 5\nkey A\n",
     {"speak\ta", "key\t34\t20\t0C", "speak\ta", "key\t1D\t61\t00", "speak\ts", "key\t34\t20\t0F", "speak\ts",
      "draw\t1 1 380 348\t出題数      2 誤答数      0 正解率    100 経過時間   0秒誤答制限    1 制限時間  "
      "60秒",
      "speak\tｺﾞｳｶｸ", RETURNS, "end\texit"},
     {"tone\t70\t240", "speak\tｸﾞﾗﾌ"},
     0,
     {{"ravika.lvl", "2"}}},
    {"after the verdict every key but ESC tells the way back again, SPACE too",
     {{"RAVIKa01.MON", ALPHABET_1}},
     "key 2\nkey A\nkey S\nkey SPACE\nkey RETURN\nkey ESC\nkey 5\nkey A\n",
     {"speak\tｺﾞｳｶｸ", RETURNS, "char\t20", RETURNS, "char\t0D", RETURNS, "char\t1B", MENU, "end\texit"},
     {},
     0,
     {{"ravika.lvl", "2"}}},
    {"a failed challenge tells the way back too",
     {{"RAVIKa01.MON", "一\n60\n0\na\n"}},
     "key 2\nkey Q\nkey A\nkey ESC\n",
     {"speak\tｻﾞﾝﾈﾝﾃﾞｼﾀ", RETURNS, "char\t1B", MENU, "end\tinput"},
     {},
     3,
     {{"ravika.lvl", "1"}}},
    {"? then ? clears every level",
     {{"ravika.lvl", "5"}, {"ravikk.lvl", "3"}},
     "key / SHIFT\nkey / SHIFT\n",
     {"draw\t2 350 639 399\tレベルを１に戻すなら、もう一度？", "char\t3F",
      "speak\t全てのレベルをクリアしました", MENU},
     {},
     3,
     {{"ravika.lvl", "1"}, {"ravikk.lvl", "1"}, {"raviko.lvl", "1"}}},
    {"? then any other key keeps every level and does nothing else",
     {{"ravika.lvl", "5"}, {"ravikk.lvl", "3"}},
     "key / SHIFT\nkey 1\n",
     {"speak\tｽﾍﾞﾃﾉ ﾚﾍﾞﾙｦ 1ﾆ ﾓﾄﾞｽﾅﾗ ﾓｳｲﾁﾄﾞ ﾊﾃﾅｦ ｵｼﾃﾈ ﾎｶﾉｷｰﾅﾗ ｿﾉﾏﾏﾀﾞﾖ", "char\t31",
      "draw\t2 350 639 399\tレベルはそのままだよ", "speak\tﾚﾍﾞﾙﾊ ｿﾉﾏﾏﾀﾞﾖ", MENU, "end\tinput"},
     {"speak\t全てのレベルをクリアしました", "speak\t自由にキーボードを押してみてね。"},
     3,
     {{"ravika.lvl", "5"}, {"ravikk.lvl", "3"}, {"raviko.lvl", std::nullopt}}},
    {"Ctrl+A is ^A and no longer answers a question for ^",
     {{"RAVIKa01.MON", "記号\n60\n5\n^\n^A\na\n"}},
     "key 2\nkey A CTRL\nkey ^\nkey A CTRL\nkey ESC SHIFT\n",
     {"draw\t320 40 639 240\t^A", "speak\tｺﾝﾄﾛｰﾙ", "speak\ta", "tone\t70\t240", "key\t0C\t5E\t00",
      "tone\t176\t1", "draw\t320 40 639 240\t^A", "tone\t176\t1", "speak\t挑戦を中止します"},
     {},
     3,
     {{"ravika.lvl", std::nullopt}}},
    {"Shift+f1 and Grph+A are named by their keys",
     {},
     "key 1\nkey A\nkey F1 SHIFT\nkey A GRPH\nkey _\nkey ESC SHIFT\n",
     {"draw\t220 40 539 240\tShift+ｴﾌ1", "speak\tｼﾌﾄ", "speak\tｴﾌ1", "draw\t220 40 539 240\tGrph+A",
      "speak\tｸﾞﾗﾌ", "speak\ta", "draw\t220 40 350 240\t_", "speak\t_", MENU},
     {"speak\t^"},
     3,
     {}},
    {"with the kana lock on the menu's keys type kana: the learner is told to switch it off, and how",
     {},
     "kana on\nkey 5\nkana off\nkey 5\nkey SPACE\n",
     {MENU, "speak\tｶﾅ ｵﾝ", "char\tB4", KANA_LOCK_ON, MENU,
      "draw\t2 350 639 399\tカナがオン ScrollLock/カタカナでオフ", "speak\tｶﾅ ｵﾌ", "char\t35",
      "speak\tﾀﾉｼｶｯﾀﾈ ﾏﾀ ｱｿﾎﾞｳﾈ ﾊﾞｲﾊﾞｲ", "end\texit"},
     {},
     0,
     {}},
    {"with the kana lock off another key only repeats the menu",
     {},
     "key X\nkey 5\nkey SPACE\n",
     {MENU, "char\t78", MENU, "char\t35", "end\texit"},
     {KANA_LOCK_ON},
     0,
     {}},
    {"a lock switched while a question waits is said at once, and the question asked again",
     {{"RAVIKa01.MON", ALPHABET_1}},
     "key 2\ncaps on\nkey A\ncaps off\nkey A\nkey S\nkey ESC\nkey 5\nkey A\n",
     {"speak\ta", "speak\tｷｬﾌﾟｽ ｵﾝ", "speak\ta", "key\t1D\t41\t10", "tone\t70\t240", "speak\tｷｬﾌﾟｽ ｵﾌ",
      "speak\ta", "key\t1D\t61\t00", "tone\t176\t1", "speak\tｺﾞｳｶｸ"},
     {},
     0,
     {{"ravika.lvl", "2"}}},
    {"the kana challenge tells which key switches the kana lock on, and the switch is heard",
     {{"RAVIKk01.MON", "カナ\n60\n1\nﾁ\n"}},
     "key 3\nkana on\ntype ﾁ\nkey ESC\nkana off\nkey 5\nkey A\n",
     {"draw\t2 350 639 399\tカナロックはScrollLock/カタカナでオン",
      "speak\tｶﾅﾛｯｸﾊ ｶﾀｶﾅﾋﾗｶﾞﾅｷｰｶ ｽｸﾛｰﾙﾛｯｸﾃﾞ ｵﾝﾆ ﾅﾙﾖ", "speak\tﾁ", "speak\tｶﾅ ｵﾝ", "speak\tﾁ",
      "key\t1D\tC1\t20", "speak\tｺﾞｳｶｸ", "speak\tｶﾅ ｵﾌ", "end\texit"},
     {},
     0,
     {{"ravikk.lvl", "2"}}},
    {"6 at the menu shows and says the learner's progress, then the menu again",
     {{"ravika.lvl", "3"}},
     "key 6\nkey 5\nkey A\n",
     {MENU, "speak\t６記録を聞く ７ｺﾄﾊﾞ ８苦手", "char\t36",
      "draw\t1 50 639 399\tあなたのレベルは、アルファベット3*", "speak\tあなたのレベルは、アルファベット3*",
      MENU, "end\texit"},
     {},
     0,
     {}},
    {"Shift+ESC in a challenge stops it and writes nothing",
     {{"RAVIKa01.MON", ALPHABET_1}, {"ravika.lvl", "01"}},
     "key 2\nkey Q\nkey ESC SHIFT\n",
     {"speak\tあなたのレベルは1だよ", "tone\t70\t240", "key\t00\t1B\t03", "speak\t挑戦を中止します", MENU},
     {"speak\tｺﾞｳｶｸ", "speak\tｻﾞﾝﾈﾝﾃﾞｼﾀ"},
     3,
     {{"ravika.lvl", "01"}}},
    {"a words challenge in romaji: keys echoed, kana said as completed, a wrong key buzzes and names the "
     "next kana, the repeat chord says the word, spells it, then tells the next keys",
     {{"RAVIKw01.MON", WORDS_1}},
     "key 7\nkey S\nkey A\nkey Q\nkey K\nkey A\nkey N\nkey A\n"
     "key SPACE CTRL GRPH\nkey SPACE CTRL GRPH\nkey SPACE CTRL GRPH\n"
     "key G\nkey A\nkey K\nkey K\nkey O\nkey U\nkey ESC\nkey 5\nkey A\n",
     {"draw\t2 350 639 399\t６記録を聞く ７ｺﾄﾊﾞ ８苦手 ?=ｼﾌﾄ+/",
      "speak\t６記録を聞く ７ｺﾄﾊﾞ ８苦手",
      "char\t37",
      "speak\tあなたのレベルは1だよ",
      "draw\t1 40 319 240\tさかな",
      "speak\tさかな",
      "key\t1E\t73\t00",
      "draw\t320 40 450 240\ts",
      "speak\ts",
      "key\t1D\t61\t00",
      "speak\tｻ",
      "key\t10\t71\t00",
      "tone\t70\t240",
      "speak\tｶ",
      "speak\tｶ",
      "speak\tﾅ",
      "speak\tさかな",
      "draw\t1 40 319 240\t学校",
      "speak\t学校",
      "speak\t学校",
      "speak\tｶﾞ ﾁｲｻｲﾂ ｺ ｳ",
      "speak\tg a",
      "speak\tｶﾞ",
      "speak\tk",
      "speak\tﾁｲｻｲﾂ",
      "speak\tｺ",
      "speak\tｳ",
      "speak\t学校",
      "draw\t1 1 380 348\t出題数     13 誤答数      1 正解率     92 経過時間   0秒誤答制限    1 制限時間  "
      "60秒",
      "speak\tｺﾞｳｶｸ",
      "draw\t382 110 448 240\t420字/分",
      "speak\t１分間に420文字",
      RETURNS,
      "end\texit"},
     {},
     0,
     {{"ravikw.lvl", "2"}}},
    {"a words challenge in kana input: ﾞ is a key of its own, ｶ for ｶﾞ is not yet the kana, and too many "
     "wrong keys fail",
     {{"RAVIKw01.MON", WORDS_1}},
     "key 7\nkana on\nkey X\nkey T\nkey B\nkey B\nkey U\nkey T\nkey @\nkey Z SHIFT\nkey B\nkey 4\nkana "
     "off\nkey ESC\n",
     {"speak\tさかな",    "key\t2A\tBB\t20",
      "speak\tｻ",         "key\t14\tB6\t20",
      "speak\tｶ",         "key\t2D\tBA\t20",
      "tone\t70\t240",    "speak\tﾅ",
      "key\t2D\tBA\t20",  "tone\t70\t240",
      "speak\tﾅ",         "key\t16\tC5\t20",
      "speak\tﾅ",         "speak\tさかな",
      "speak\t学校",      "key\t14\tB6\t20",
      "key\t1A\tDE\t20",  "speak\tｶﾞ",
      "key\t29\tAF\t23",  "speak\tﾁｲｻｲﾂ",
      "key\t2D\tBA\t20",  "speak\tｺ",
      "key\t04\tB3\t20",  "speak\tｳ",
      "speak\t学校",      "draw\t1 1 380 348\t出題数     10 誤答数      2*",
      "speak\tｻﾞﾝﾈﾝﾃﾞｼﾀ", MENU},
     {},
     3,
     {{"ravikw.lvl", "1"}}},
    {"a words challenge in kana input on the JIS keyboard: its kana keys as printed (ろ beside right Shift, "
     "ー "
     "on ¥), a wrong key drawn by the JIS key top, the keys of っ told as Shift and ﾂ",
     {{"RAVIKw01.MON", "ことば\n60\n2\nふろ\nきって\nけーき\n"}},
     "key 7\nkey 0x33\nkana on\nkey 2\nkey 0x33\nkey G\nkey Q\n"
     "key SPACE CTRL GRPH\nkey SPACE CTRL GRPH\nkey SPACE CTRL GRPH\n"
     "key Z SHIFT\nkey W\nkey 0x27\nkey 0x0D\nkey G\nkana off\nkey ESC\nkey 5\nkey A\n",
     {"draw\t1 40 319 240\tふろ",
      "key\t33\t00\t00",
      "draw\t320 40 639 240\t＼",
      "tone\t70\t240",
      "speak\tﾌ",
      "speak\tｶﾅ ｵﾝ",
      "key\t02\tCC\t20",
      "speak\tﾌ",
      "key\t33\tDB\t20",
      "draw\t320 40 450 240\tﾛ",
      "speak\tﾛ",
      "speak\tふろ",
      "key\t21\tB7\t20",
      "speak\tｷ",
      "key\t10\tC0\t20",
      "tone\t70\t240",
      "speak\tﾁｲｻｲﾂ",
      "speak\tきって",
      "speak\tｷ ﾁｲｻｲﾂ ﾃ",
      "speak\tｼﾌﾄ ﾂ",
      "key\t29\tAF\t23",
      "speak\tﾁｲｻｲﾂ",
      "speak\tﾃ",
      "speak\tきって",
      "key\t27\tB9\t20",
      "speak\tｹ",
      "key\t0D\tB0\t20",
      "speak\tﾉﾊﾞｼﾎﾞｳ",
      "speak\tｷ",
      "speak\tけーき",
      "draw\t1 1 380 348\t出題数     10 誤答数      2*",
      "speak\tｺﾞｳｶｸ",
      RETURNS,
      "end\texit"},
     {"draw\t320 40 450 240\t_", ROMAJI_ONLY},
     0,
     {{"ravikw.lvl", "2"}},
     "jis"},
    {"a words challenge on the US keyboard: no kana input, told at the start and when the lock is switched; "
     "romaji by its own keys (' for n', - for ー)",
     {{"RAVIKw01.MON", "ことば\n60\n0\nきんえん\nこーひー\n"}},
     "key 7\nkana on\nkey K\nkey I\nkey N\nkey 0x76\nkey E\nkey N\nkey N\n"
     "key K\nkey O\nkey -\nkey H\nkey I\nkey SPACE CTRL GRPH\nkey SPACE CTRL GRPH\nkey SPACE CTRL GRPH\n"
     "key -\nkana off\nkey ESC\nkey 5\nkey A\n",
     {"draw\t2 350 639 399\tカナキーがないよ ローマ字で打ってね",
      ROMAJI_ONLY,
      "draw\t1 40 319 240\tきんえん",
      ROMAJI_ONLY,
      "key\t24\t6B\t00",
      "speak\tｷ",
      "key\t76\t27\t00",
      "speak\tﾝ",
      "speak\tｴ",
      "speak\tﾝ",
      "speak\tきんえん",
      "key\t0B\t2D\t00",
      "speak\tﾉﾊﾞｼﾎﾞｳ",
      "speak\tﾋ",
      "speak\tこーひー",
      "speak\t-",
      "speak\tﾉﾊﾞｼﾎﾞｳ",
      "speak\tこーひー",
      "draw\t1 1 380 348\t出題数     13 誤答数      0*",
      "speak\tｺﾞｳｶｸ",
      RETURNS,
      "end\texit"},
     {"speak\tｶﾅ ｵﾝ", "tone\t70\t240"},
     0,
     {{"ravikw.lvl", "2"}},
     "us"},
    {"Shift+ESC stops a words challenge in the middle of a word and writes no level",
     {{"RAVIKw01.MON", WORDS_1}},
     "key 7\nkey S\nkey ESC SHIFT\n",
     {"speak\tさかな", "key\t1E\t73\t00", "key\t00\t1B\t03", "speak\t挑戦を中止します", MENU},
     {"speak\tｺﾞｳｶｸ", "speak\tｻﾞﾝﾈﾝﾃﾞｼﾀ"},
     3,
     {{"ravikw.lvl", std::nullopt}}},
};

// Holds copies of all the test body needs, so nothing in it refers back to the scratch directory
// once the run has returned.
struct LessonRun {
    int status;
    std::vector<std::string> lines;
    std::string errors;
};

// Keeps no state between lessons. Each run makes its own scratch directory, so a level written by
// one lesson can't change the start of another.
class LessonTest : public ::testing::TestWithParam<Lesson> {
  protected:
    // Lays out the directory, runs the program and collects the results. The checks in here are
    // EXPECTs because an ASSERT returns without a value, which a function returning a LessonRun
    // can't do.
    LessonRun run(const Lesson& lesson) {
        test_support::ScratchDirectory scratch("ravik-lesson");
        // Either branch leaves the key data under the same name, ravik.dat. For "jis" it comes
        // from the jis directory below RAVIK_DATA_DIR.
        if (lesson.keyboard != nullptr) {
            const char* dataDir = std::getenv("RAVIK_DATA_DIR");
            EXPECT_NE(dataDir, nullptr) << "RAVIK_DATA_DIR is not set";
            // The EXPECT above records the failure but goes on, so this keeps a null pointer from
            // being made into a path. copy_file throws if it can't copy, which also fails the
            // test.
            if (dataDir != nullptr) {
                std::filesystem::copy_file(std::filesystem::path(dataDir) / lesson.keyboard / "ravik.dat",
                                           scratch.path() / "ravik.dat");
            }
        } else {
            scratch.copyShipped("ravik.dat");
        }
        for (const auto& [name, text] : lesson.files) {
            // value() throws if the text has no Shift JIS form, so a mistyped row fails here and
            // not later as a puzzling transcript.
            scratch.write(name, platform::utf8ToSjis(text).value());
        }
        // Written as it stands, in UTF-8, unlike the lesson's files. This matters for lines such
        // as "type ﾁ".
        scratch.write("script.txt", lesson.script);
        // The cd lets the script, the error file and the lesson's files go by bare names. Standard
        // error goes to a file so that it can't mix with the transcript, and if the cd fails the
        // program isn't started at all.
        const std::string command =
            "cd '" + scratch.path().string() + "' && '" RAVIK_HEADLESS_PATH "' " +
            (lesson.keyboard != nullptr ? std::string("--keyboard ") + lesson.keyboard + " "
                                        : std::string()) +
            "script.txt 2>errors.txt";
        LessonRun result{};
        const test_support::CommandOutput run = test_support::runCommand(command);
        result.status = run.status;
        for (const std::string& line : run.lines()) {
            result.lines.push_back(line);
        }
        result.errors = scratch.read("errors.txt").value_or("");
        // Both sides are optionals: an expected nullopt matches only when the read gives nothing,
        // and an expected text fails if the file is missing.
        for (const auto& [name, expected] : lesson.levelsAfter) {
            EXPECT_EQ(scratch.read(name), expected) << name;
        }
        return result;
    }
};

// Checks the status, then the ordered lines, then the forbidden ones. A wrong status doesn't stop
// the test, so the first missing line is reported along with it.
TEST_P(LessonTest, GoesAsTheLearnerExpects) {
    const Lesson& lesson = GetParam();
    const LessonRun r = run(lesson);
    EXPECT_EQ(r.status, lesson.status) << r.errors;
    // Builds the test for one expected line. The inner lambda holds a reference to that line, so
    // it must be used while the line lives, as it is here within each pass of the loops.
    const auto matches = [](const std::string& expected) {
        return [&expected](const std::string& line) {
            // The * is cut off before comparing. An entry ending in "誤答数      2*" thus fixes the
            // counts and leaves open the rate and times drawn after them.
            return expected.ends_with('*') ? line.starts_with(expected.substr(0, expected.size() - 1))
                                           : line == expected;
        };
    };
    // The place from which the next expected line is searched. It only moves forward, which is
    // what enforces the order while letting other lines come between.
    auto at = r.lines.begin();
    for (const auto& expected : lesson.inOrder) {
        const auto found = std::find_if(at, r.lines.end(), matches(expected));
        // This one must be an ASSERT: going on with found at the end would step past the end of
        // the lines below.
        ASSERT_NE(found, r.lines.end()) << "missing, or out of order: " << expected;
        // One past the match, so that a single transcript line can't satisfy two entries. The two
        // "speak ｶ" in the romaji words lesson need two lines: one after the wrong key, one when
        // the kana is completed.
        at = found + 1;
    }
    for (const auto& line : lesson.never) {
        EXPECT_EQ(std::find_if(r.lines.begin(), r.lines.end(), matches(line)), r.lines.end())
            << "unexpected: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, LessonTest, ::testing::ValuesIn(LESSONS),
                         [](const ::testing::TestParamInfo<Lesson>& param) {
                             // Test names may hold only ASCII letters, digits and underscores,
                             // which the lessons' descriptions don't keep to, so the index is
                             // used. It counts from 0 in table order: a row put in the middle
                             // renames the tests after it.
                             return "lesson" + std::to_string(param.index);
                         });

}  // namespace
