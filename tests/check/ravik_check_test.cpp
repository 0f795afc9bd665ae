// ravik-check on malformed teacher files: the exact lines it prints and its exit status, in
// English and under a Japanese locale.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "malformed_files.h"
#include "platform/sjis.h"
#include "programs/ravik/data_folder.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_directory.h"

namespace {

// Holds one finished run of ravik-check, with standard output and standard error in one list of
// lines. runCheck fills it; joined then turns the lines into one text, so that a test can compare
// a whole report at once.
struct Output {
    // The checker ends with 0 when it finds no error, even if it warns, with 1 when an error would
    // stop a learner, and with 2 when it cannot carry out the command line.
    int status = -1;
    std::vector<std::string> lines;
};

/// Runs ravik-check in the current directory with the given arguments and locale.
Output runCheck(const std::string& arguments, const std::string& locale = "env -u LANGUAGE LC_ALL=C") {
    // The locale text is an env command that must stand in front of the program. The arguments go
    // to the shell as they are, so a caller quotes a path that may hold blanks. Standard error is
    // merged in because the complaints about options are compared too.
    const std::string command = locale + " '" RAVIK_CHECK_PATH "' " + arguments + " 2>&1";
    Output result;
    const test_support::CommandOutput run = test_support::runCommand(command);
    result.status = run.status;
    for (const std::string& line : run.lines()) {
        result.lines.push_back(line);
    }
    return result;
}

// Ends every line with a newline, the last one too, so {"a", "b"} gives "a\nb\n" and an expected
// text written by hand needs that final newline. No lines give an empty text.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace

TEST(RavikCheck, ReportsEachMalformedFileExactly) {
    for (const auto& c : malformedFiles()) {
        const test_support::ScratchDirectory folder("ravik-check");
        // The shipped key names go in first, so a case that brings a ravik.dat of its own replaces
        // them, and any other case is checked against the shipped names.
        folder.copyShipped("ravik.dat");
        folder.write(c.name, c.bytes);
        const Output output = runCheck(c.name);
        EXPECT_EQ(joined(output.lines), joined(c.expected)) << c.what;
        EXPECT_EQ(output.status, c.status) << c.what;
        EXPECT_EQ(folder.read(c.name), c.bytes) << c.what << ": the teacher's file is never rewritten";
    }
}

TEST(RavikCheck, FindsGapsAndUnreadableFilesInAFolder) {
    const test_support::ScratchDirectory folder("ravik-check");
    folder.copyShipped("ravik.dat");
    for (const char* name :
         {"RAVIKa01.MON", "RAVIKa02.MON", "RAVIKa04.MON", "RAVIKa05.MON", "RAVIKk01.MON"}) {
        folder.copyShipped(name);
    }
    // Opening a FIFO for reading blocks until something writes to it, so the checker has to look
    // at the type of the file before it opens it, or this test would hang.
    ASSERT_EQ(::mkfifo("RAVIKk02.MON", 0600), 0);
    // The link leads to a device that never ends. The type that counts is that of the link's
    // target, and reading it to the end would not finish.
    std::filesystem::create_symlink("/dev/zero", "RAVIKo01.MON");
    // Level 3 of the alphabet is the gap between 02 and 04, and two misnamed files could fill it:
    // this one differs only in letter case and gets a warning, the next lacks a digit and gets the
    // error with the rename.
    folder.write("ravika03.mon", "title\n150\n5\na\n");
    folder.write("RAVIKa3.MON", "title\n150\n5\na\n");

    const Output output = runCheck(".");
    // Drops the notes on how each file was read and keeps the rest, the closing summary included.
    // Errors are a3, k02, o01 and the missing w01, which makes 4; the lower-case name is the 1
    // warning.
    const std::vector<std::string> problems = [&] {
        std::vector<std::string> found;
        for (const auto& line : output.lines) {
            if (line.find(": note: ") == std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }();
    EXPECT_EQ(joined(problems),
              joined(
                  // The gap is the misnamed file's doing: said once, there.
                  {"./RAVIKa3.MON: error: is never opened, so the alphabet challenge has a missing level: "
                   "rename it "
                   "to RAVIKa03.MON",
                   "./RAVIKk02.MON: error: is not a regular file and is not read",
                   "./RAVIKo01.MON: error: is not a regular file and is not read",
                   "./RAVIKw01.MON: error: is missing: the words challenge has no first level",
                   "./ravika03.mon: warning: is never opened: the file of that level is named RAVIKa03.MON",
                   "errors that stop a learner: 4, warnings: 1"}));
    EXPECT_EQ(output.status, 1);
    // --quiet leaves out exactly the notes.
    const Output quiet = runCheck("--quiet .");
    EXPECT_EQ(joined(quiet.lines), joined(problems));
    EXPECT_EQ(quiet.status, 1);
}

TEST(RavikCheck, SpeaksJapaneseUnderAJapaneseLocale) {
    const test_support::ScratchDirectory folder("ravik-check");
    folder.copyShipped("ravik.dat");
    folder.write("RAVIKa01.MON", "題名\n150\n5\nZZ\n");
    // LANGUAGE asks for the Japanese messages while C.UTF-8 supplies the character encoding, so no
    // Japanese locale has to be installed for the test.
    const Output output = runCheck("RAVIKa01.MON", "env LC_ALL=C.UTF-8 LANGUAGE=ja");
    EXPECT_EQ(
        joined(output.lines),
        joined(
            {"RAVIKa01.MON: 情報: UTF-8 として読み、シフト JIS に変換しました",
             "RAVIKa01.MON:4: エラー: 「ZZ」には答えられません。アルファベットの挑戦 (カナロックなし)では、"
             "そう読み上げられるキーがありません",
             "学習者が先に進めなくなるエラー: 1 件、警告: 0 件"}));
    EXPECT_EQ(output.status, 1);
}

TEST(RavikCheck, FollowsTheCommandLineConventions) {
    const test_support::ScratchDirectory folder("ravik-check");
    EXPECT_EQ(runCheck("--help").status, 0);
    const Output version = runCheck("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(joined(version.lines), "ravik-check (RAVIK) 1.21\n");
    const Output unknown = runCheck("--frobnicate");
    EXPECT_EQ(unknown.status, 2);
    // front() on an empty list is undefined, so the test stops here if nothing was printed.
    ASSERT_FALSE(unknown.lines.empty());
    EXPECT_TRUE(unknown.lines.front().starts_with("ravik-check: unknown option --frobnicate"))
        << unknown.lines.front();
    // The complaint is the whole output: no help text follows it.
    EXPECT_EQ(unknown.lines.size(), 1u);
    // A file that does not exist counts as a wrong request, status 2, and not as a finding, status
    // 1.
    EXPECT_EQ(runCheck("no-such-file.MON").status, 2);
    // This file exists, but its name tells no kind of lesson and no --kind is given, so there is
    // nothing to check it as.
    folder.write("notes.txt", "x");
    EXPECT_EQ(runCheck("notes.txt").status, 2);
    EXPECT_EQ(runCheck("--kind").status, 2);
    // The drill has no question files; the message names every kind that has.
    const Output drill = runCheck("--kind drill lesson.MON");
    EXPECT_EQ(drill.status, 2);
    ASSERT_FALSE(drill.lines.empty());
    EXPECT_TRUE(
        drill.lines.front().starts_with("ravik-check: --kind takes one of: alphabet, kana, other, words"))
        << drill.lines.front();
    // A question file of another name is checked as the kind given.
    folder.write("lesson.MON", "t\n150\n5\nｱ\n");
    // No ravik.dat lies in this folder. That is only a warning, and ｱ is announced by a key that
    // types it, so the kana check still ends with 0. No key of the alphabet challenge is announced
    // so, and the same file then ends with 1.
    EXPECT_EQ(runCheck("--kind kana lesson.MON").status, 0);
    EXPECT_EQ(runCheck("--kind alphabet lesson.MON").status, 1);
}

TEST(RavikCheck, ShippedDataIsClean) {
    const char* dataDir = std::getenv("RAVIK_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    // The path is put in single quotes because runCheck hands its arguments to the shell unquoted.
    const Output output = runCheck(std::string("'") + dataDir + "'");
    EXPECT_EQ(output.status, 0) << joined(output.lines);
    ASSERT_FALSE(output.lines.empty());
    // Only the last line is compared, since notes on how the files were read may come before it.
    EXPECT_EQ(output.lines.back(), "no problems found");
}

TEST(RavikCheck, PrintsTheReadingOfEachTitleAndQuestion) {
    if (!std::filesystem::is_directory("/var/lib/mecab/dic/ipadic-utf8")) {
        GTEST_SKIP() << "the readings need MeCab's IPA dictionary (mecab-ipadic-utf8)";
    }
    const test_support::ScratchDirectory folder("ravik-check");
    folder.copyShipped("ravik.dat");
    folder.write("RAVIKa01.MON", "ホームポジション\n150\n5\nﾘﾀｰﾝ\n");
    // Replaces the shipped names with a single record, enough to make ﾘﾀｰﾝ answerable, so that the
    // report can end with no problems found.
    folder.write("ravik.dat", "0x1C RETURN - - - ﾘﾀｰﾝ\n");
    const Output output = runCheck("--readings RAVIKa01.MON");
    EXPECT_EQ(joined(output.lines), joined({"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
                                            "RAVIKa01.MON:1: reading: ホームポジション",
                                            "RAVIKa01.MON:4: reading: リターン", "no problems found"}));
    EXPECT_EQ(output.status, 0);
}

TEST(RavikCheck, WithoutArgumentsChecksTheDataFolderRavikUses) {
    const test_support::ScratchDirectory folder("ravik-check");
    std::filesystem::create_directories("config/ravik");
    std::filesystem::create_directories("lessons");
    // The folder is written as an absolute path, which is why the report below names ravik.dat by
    // its full path and not with "./".
    test_support::writeFile("config/ravik/ravik.conf",
                            "[data]\nfolder = " + (folder.path() / "lessons").string() + "\n");
    test_support::writeFile("lessons/ravik.dat", "0x00 ESC - - - X\n");
    // Pointing XDG_CONFIG_HOME into the scratch directory keeps the configuration of whoever runs
    // the tests out of the result.
    const Output output = runCheck(
        "", "env -u LANGUAGE LC_ALL=C XDG_CONFIG_HOME='" + (folder.path() / "config").string() + "'");
    ASSERT_FALSE(output.lines.empty());
    EXPECT_EQ(output.lines.front(),
              (folder.path() / "lessons" / "ravik.dat").string() + ": note: read as Shift JIS (CP932)");
    EXPECT_EQ(output.status, 1);  // no question files at all
}

TEST(RavikCheck, TiesUnanswerableQuestionsToWhereRavikDatStopsLoading) {
    const test_support::ScratchDirectory folder("ravik-check");
    // An editor's comment on top: the first record is "# key names 0x00 ESC -", which is not one.
    folder.write("ravik.dat", "# key names\r\n0x00 ESC - - - ｴｽｹｰﾌﾟ\r\n0x34 SPACE - - - ｽﾍﾟｰｽ\r\n");
    folder.write("RAVIKo01.MON", "題\n150\n5\nｽﾍﾟｰｽ\nZZ\n");
    // Checking the file alone, each question says where ravik.dat stops; checking the folder, the
    // stop says it once with the questions it strands.
    const std::vector<std::string> expected = {
        "RAVIKo01.MON:4: error: \"ｽﾍﾟｰｽ\" cannot be answered: ravik.dat gives this name on line 3, but "
        "loading stops at line 1 before it",
        "RAVIKo01.MON:5: error: \"ZZ\" cannot be answered: no key is announced so in the other keys "
        "challenge (カナ lock off)"};
    const Output folderOutput = runCheck("-q .");
    EXPECT_EQ(
        joined(folderOutput.lines),
        joined({"./ravik.dat:1: error: loading stops here: \"#\" is not a number, so this record and every "
                "one after it are not loaded; because of this 1 questions cannot be answered (the first: "
                "./RAVIKo01.MON:4)",
                "./RAVIKa01.MON: error: is missing: the alphabet challenge has no first level",
                "./RAVIKk01.MON: error: is missing: the kana challenge has no first level",
                "./RAVIKo01.MON:5: error: \"ZZ\" cannot be answered: no key is announced so in the other "
                "keys challenge (カナ lock off)",
                "./RAVIKw01.MON: error: is missing: the words challenge has no first level",
                "errors that stop a learner: 5, warnings: 0"}));
    for (const char* argument : {"-q RAVIKo01.MON"}) {
        const Output output = runCheck(argument);
        std::vector<std::string> questions;
        for (auto line : output.lines) {
            // Removes the folder prefix, so that "./RAVIKo01.MON:4" and "RAVIKo01.MON:4" compare
            // alike.
            if (line.starts_with("./")) {
                line.erase(0, 2);
            }
            // Keeps the lines about questions and leaves out the summary, which this comparison is
            // not about.
            if (line.starts_with("RAVIKo01.MON:")) {
                questions.push_back(line);
            }
        }
        EXPECT_EQ(joined(questions), joined(expected)) << argument;
        EXPECT_EQ(output.status, 1) << argument;
    }
    const Output japanese = runCheck("-q RAVIKo01.MON", "env LC_ALL=C.UTF-8 LANGUAGE=ja");
    ASSERT_FALSE(japanese.lines.empty());
    EXPECT_EQ(
        japanese.lines.front(),
        "RAVIKo01.MON:4: エラー: 「ｽﾍﾟｰｽ」には答えられません。ravik.dat の 3 行目にこの名前がありますが、"
        "読み込みはその前の 1 行目で止まります");
}

TEST(RavikCheck, SaysWhenAQuestionFileHasNoRavikDatBesideIt) {
    const test_support::ScratchDirectory folder("ravik-check");
    std::filesystem::create_directories("draft");
    folder.write("draft/RAVIKo01.MON", "題\n150\n5\nｽﾍﾟｰｽ\n");
    folder.write("draft/RAVIKo02.MON", "題\n150\n5\nｽﾍﾟｰｽ\n");
    // Both files look for ravik.dat in their own folder, draft, and not in the current one. It is
    // missing for both but told once, hence 1 warning beside the 2 errors.
    const Output output = runCheck("-q draft/RAVIKo01.MON draft/RAVIKo02.MON");
    EXPECT_EQ(
        joined(output.lines),
        joined({"draft/ravik.dat: warning: cannot be opened: keys that type no character are spoken by the "
                "English label on their key top (RETURN, f1) and SPACE by nothing",
                "draft/RAVIKo01.MON:4: error: \"ｽﾍﾟｰｽ\" cannot be answered: no key is announced so in the "
                "other keys challenge (カナ lock off)",
                "draft/RAVIKo02.MON:4: error: \"ｽﾍﾟｰｽ\" cannot be answered: no key is announced so in the "
                "other keys challenge (カナ lock off)",
                "errors that stop a learner: 2, warnings: 1"}));
    EXPECT_EQ(output.status, 1);
}

TEST(RavikCheck, TellsEachWordLineThatALearnerCannotType) {
    const test_support::ScratchDirectory folder("ravik-check");
    folder.copyShipped("ravik.dat");
    folder.write("RAVIKw01.MON", *platform::utf8ToSjis("ことば\n60\n3\nさかな\n学校\n学校=学校\nゐど\n=かな\n"
                                                       "学校=がっこう\n"));
    const Output output = runCheck("--quiet RAVIKw01.MON");
    EXPECT_EQ(output.status, 1);
    EXPECT_EQ(joined(output.lines),
              joined({"RAVIKw01.MON:5: error: \"学校\" is not plain kana: write its reading after it, as in "
                      "学校=がっこう",
                      "RAVIKw01.MON:6: error: the reading of \"学校=学校\" after \"=\" is not all kana",
                      "RAVIKw01.MON:7: error: \"ゐど\" holds a kana no kana key types (ゐ, ゑ, ゎ)",
                      "RAVIKw01.MON:8: error: \"=かな\" has nothing to show or nothing to type",
                      "errors that stop a learner: 4, warnings: 0"}));
    // The same lines in a file of another name, checked as a words lesson.
    folder.write("lesson.MON", *platform::utf8ToSjis("ことば\n60\n3\nさかな\n学校=がっこう\n"));
    EXPECT_EQ(runCheck("--kind words lesson.MON").status, 0);
    // The kana challenge asks for single keys, and no key is announced as a whole word, so a good
    // words lesson fails when it is checked as this kind.
    EXPECT_EQ(runCheck("--kind kana lesson.MON").status, 1);
}

TEST(RavikCheck, ChecksWithTheKeyboardTheFolderWasSeededForOrTheOneNamed) {
    const char* dataDir = std::getenv("RAVIK_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    const test_support::ScratchDirectory folder("ravik-check");
    // The PC-9801 lessons: clean on their keyboard, not on a US one, which has no 変換.
    ravik_launcher::seedKeyboardFolder(dataDir, folder.path(), platform::KeyboardKind::PC98);
    // No keyboard is named here, so the check has to take the one recorded when the folder was
    // seeded.
    EXPECT_EQ(runCheck("-q .").status, 0);
    const Output onUs = runCheck("-q --keyboard us .");
    EXPECT_EQ(onUs.status, 1);
    const std::string all = joined(onUs.lines);
    EXPECT_NE(all.find("\"ﾍﾝｶﾝ\" cannot be answered: no key is announced so in the other keys challenge "
                       "(カナ lock off) (on the us keyboard)"),
              std::string::npos)
        << all;
    // An unknown keyboard name is refused with 2 and does not fall back to the recorded keyboard.
    EXPECT_EQ(runCheck("--keyboard dvorak .").status, 2);
    // A folder seeded for the US keyboard records it: its lessons are checked on that keyboard
    // without being told, and a question file in it too.
    const test_support::ScratchDirectory us("ravik-check-us");
    ravik_launcher::seedKeyboardFolder(dataDir, us.path(), platform::KeyboardKind::US);
    // The second scratch directory is the current one by now, so "." means the folder seeded for
    // the US keyboard.
    EXPECT_EQ(runCheck("-q .").status, 0) << joined(runCheck("-q .").lines);
    EXPECT_EQ(runCheck("-q RAVIKo07.MON").status, 0);
    // A keyboard named on the command line wins over the one the folder records: the file that
    // just passed now fails.
    EXPECT_EQ(runCheck("-q --keyboard pc98 RAVIKo07.MON").status, 1);
}

TEST(RavikCheck, ChecksWordsInKanaInputOnlyOnAKeyboardWithAKanaLock) {
    const test_support::ScratchDirectory folder("ravik-check");
    folder.copyShipped("ravik.dat");
    // ゐ: romaji spells it (wyi), no kana key types it.
    folder.write("RAVIKw01.MON", *platform::utf8ToSjis("ことば\n60\n3\nゐど\n"));
    // On these two keyboards a word must be typeable in kana input as well as in romaji, so one
    // kana without a key is enough for an error.
    for (const char* keyboard : {"pc98", "jis"}) {
        const Output output = runCheck(std::string("--quiet --keyboard ") + keyboard + " RAVIKw01.MON");
        EXPECT_EQ(output.status, 1) << keyboard;
        EXPECT_NE(joined(output.lines).find("RAVIKw01.MON:4: error: \"ゐど\" holds a kana no kana key types"),
                  std::string::npos)
            << keyboard << ": " << joined(output.lines);
    }
    // Without a kana lock only romaji input counts, and wyi types the word, so the same file
    // passes.
    const Output us = runCheck("--quiet --keyboard us RAVIKw01.MON");
    EXPECT_EQ(us.status, 0) << joined(us.lines);
}
