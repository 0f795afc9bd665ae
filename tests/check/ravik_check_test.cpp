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

#include "platform/sjis.h"
#include "tests/support/scratch_directory.h"

namespace {

struct Output {
    int status = -1;
    std::vector<std::string> lines;
};

/// Runs ravik-check in the current directory with the given arguments and locale.
Output runCheck(const std::string& arguments, const std::string& locale = "env -u LANGUAGE LC_ALL=C") {
    const std::string command = locale + " '" RAVIK_CHECK_PATH "' " + arguments + " 2>&1";
    Output result;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer{};
    while (pipe != nullptr && std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pipe != nullptr ? ::pclose(pipe) : -1;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        result.lines.push_back(line);
    }
    return result;
}

std::string sjis(const std::string& utf8) {
    return platform::utf8ToSjis(utf8).value();
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

struct FileCase {
    const char* what;
    const char* name;  ///< the file checked, beside the shipped ravik.dat
    std::string bytes;
    std::vector<std::string> expected;
    int status;
};

}  // namespace

TEST(RavikCheck, ReportsEachMalformedFileExactly) {
    const std::string sjisTitle = sjis("ホームポジション");
    const std::string longTitle(90, 'T');
    const FileCase cases[] = {
        {"Shift JIS, all well",
         "RAVIKa01.MON",
         sjisTitle + "\r\n150\r\n5\r\na\r\n" + sjis("ｽﾍﾟｰｽ") + "\r\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)", "no problems found"},
         0},
        {"UTF-8 without a BOM",
         "RAVIKa01.MON",
         "ホームポジション\n150\n5\nｴｽｹｰﾌﾟ\n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS", "no problems found"},
         0},
        {"UTF-8 with a BOM and CR LF",
         "RAVIKk01.MON",
         "\xEF\xBB\xBFかな\r\n150\r\n5\r\nｱ\r\nｨ\r\n",
         {"RAVIKk01.MON: note: read as UTF-8 with a byte-order mark and converted to Shift JIS",
          "no problems found"},
         0},
        {"mixed encodings",
         "RAVIKa01.MON",
         sjisTitle + "\n150\n5\nｴｽｹｰﾌﾟ\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:4: warning: line 4 is UTF-8 but line 1 is not, so the whole file is read as Shift "
          "JIS and "
          "the UTF-8 lines come out garbled; save the file in one encoding",
          "RAVIKa01.MON:4: warning: holds bytes that are no Shift JIS character",
          "RAVIKa01.MON:4: error: \"" + platform::sjisToUtf8("ｴｽｹｰﾌﾟ") +
              "\" cannot be answered: no key is announced so in the alphabet challenge (カナ lock off)",
          "errors that stop a learner: 1, warnings: 2"},
         1},
        {"missing and negative limits",
         "RAVIKa01.MON",
         "title\nabout 150\n-1\na\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:2: error: the time limit is not a number: the limit of the challenge before stays in "
          "force, "
          "0 seconds after start-up, which no learner can pass",
          "RAVIKa01.MON:3: error: the error limit -1 is negative, which no learner can pass",
          "errors that stop a learner: 2, warnings: 0"},
         1},
        {"missing error limit and an empty line among the questions",
         "RAVIKa01.MON",
         "title\n150\n\na\n\nb\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:3: warning: the error limit is not a number: the limit of the challenge before stays "
          "in "
          "force, 0 wrong answers after start-up",
          "RAVIKa01.MON:5: warning: an empty line ends the questions here; the lines after it are never "
          "asked",
          "errors that stop a learner: 0, warnings: 2"},
         0},
        {"an over-long title runs into the time limit",
         "RAVIKa01.MON",
         longTitle + "\n150\n5\na\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:1: warning: the line is 90 bytes; only the first 78 are read and the rest is read as "
          "the "
          "next line",
          "RAVIKa01.MON:1: error: the time limit is not a number: the limit of the challenge before stays in "
          "force, "
          "0 seconds after start-up, which no learner can pass",
          "errors that stop a learner: 1, warnings: 1"},
         1},
        {"a question of exactly 78 bytes ends the questions after it",
         "RAVIKa01.MON",
         "title\n150\n5\n" + std::string(78, 'a') + "\nb\n",
         {"RAVIKa01.MON: note: read as Shift JIS (CP932)",
          "RAVIKa01.MON:4: warning: the line is 78 bytes, so its line end is read as an empty line after it",
          "RAVIKa01.MON:4: error: \"" + std::string(78, 'a') +
              "\" cannot be answered: no key is announced so in the alphabet challenge (カナ lock off)",
          "RAVIKa01.MON:4: warning: an empty line ends the questions here; the lines after it are never "
          "asked",
          "errors that stop a learner: 1, warnings: 2"},
         1},
        {"questions no key answers in the kind's lock state",
         "RAVIKa01.MON",
         "title\n150\n5\nｱ\nSPACE\n \n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKa01.MON:4: error: \"" + std::string("ｱ") +
              "\" cannot be answered: no key is announced so in the alphabet challenge (カナ lock off)",
          "RAVIKa01.MON:5: error: \"SPACE\" cannot be answered: no key is announced so in the alphabet "
          "challenge "
          "(カナ lock off)",
          "RAVIKa01.MON:6: error: \" \" cannot be answered: no key is announced so in the alphabet challenge "
          "(カナ "
          "lock off)",
          "errors that stop a learner: 3, warnings: 0"},
         1},
        {"a character with no Shift JIS form",
         "RAVIKa01.MON",
         "絵文字😀\n150\n5\na\n",
         {"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
          "RAVIKa01.MON:1: warning: the character U+1F600 has no Shift JIS form and is read as 〓",
          "errors that stop a learner: 0, warnings: 1"},
         0},
        {"a comment line at the top of ravik.dat",
         "ravik.dat",
         "# names\n0x00 ESC - - - " + sjis("ｴｽｹｰﾌﾟ") + "\n",
         {"ravik.dat: note: read as Shift JIS (CP932)",
          "ravik.dat:1: warning: loading stops here: \"#\" is not a number, so this record and every one "
          "after it "
          "are not loaded",
          "errors that stop a learner: 0, warnings: 1"},
         0},
        {"partly numeric scan codes, long and duplicate names",
         "ravik.dat",
         "0x00 ESC - - - ｴｽｹｰﾌﾟ\n0x0E BS - - - ﾊﾞｯｸｽﾍﾟｰｽｷｰ\n0x0F TAB - - - ｴｽｹｰﾌﾟ\n0x0E BS - - - X\n"
         "08 BS - - - Y\n",
         {"ravik.dat: note: read as UTF-8 and converted to Shift JIS",
          "ravik.dat:2: warning: the name \"ﾊﾞｯｸｽﾍﾟｰｽｷｰ\" is 11 bytes; only \"ﾊﾞｯｸｽﾍﾟｰｽ\" (9 bytes at most) "
          "is used",
          "ravik.dat:3: warning: the name \"ｴｽｹｰﾌﾟ\" was already given on line 1",
          "ravik.dat:4: warning: scan code 14 was already named on line 2; the last name is used",
          "ravik.dat:5: warning: loading stops here: \"08\" is not a number, so this record and every one "
          "after it "
          "are not loaded",
          "errors that stop a learner: 0, warnings: 4"},
         0},
        {"no key left to say ｴｽｹｰﾌﾟ with Shift",
         "ravik.dat",
         "0x00 ESC - - - ﾊﾞｯｸｽﾍﾟｰｽ\n0x200 X - - - ｴｽｹｰﾌﾟ\n",
         {"ravik.dat: note: read as UTF-8 and converted to Shift JIS",
          "ravik.dat: error: no key is announced as ｴｽｹｰﾌﾟ, so Shift+ESC cannot stop practice or a challenge",
          "errors that stop a learner: 1, warnings: 0"},
         1},
    };
    for (const auto& c : cases) {
        const test_support::ScratchDirectory folder("ravik-check");
        folder.copyShipped("ravik.dat");
        folder.write(c.name, c.bytes);
        const Output output = runCheck(c.name);
        EXPECT_EQ(joined(output.lines), joined(c.expected)) << c.what;
        EXPECT_EQ(output.status, c.status) << c.what;
    }
}

TEST(RavikCheck, FindsGapsAndUnreadableFilesInAFolder) {
    const test_support::ScratchDirectory folder("ravik-check");
    folder.copyShipped("ravik.dat");
    for (const char* name :
         {"RAVIKa01.MON", "RAVIKa02.MON", "RAVIKa04.MON", "RAVIKa05.MON", "RAVIKk01.MON"}) {
        folder.copyShipped(name);
    }
    ASSERT_EQ(::mkfifo("RAVIKk02.MON", 0600), 0);
    std::filesystem::create_symlink("/dev/zero", "RAVIKo01.MON");
    folder.write("ravika03.mon", "title\n150\n5\na\n");

    const Output output = runCheck(".");
    const std::vector<std::string> problems = [&] {
        std::vector<std::string> found;
        for (const auto& line : output.lines) {
            if (line.find(": note: ") == std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }();
    EXPECT_EQ(
        joined(problems),
        joined(
            {"./RAVIKa03.MON: error: is missing: levels 4 to 5 of the alphabet challenge are never reached",
             "./RAVIKk02.MON: error: is not a regular file and is not read",
             "./RAVIKo01.MON: error: is not a regular file and is not read",
             "./ravika03.mon: warning: is never opened: question files are named RAVIKa01.MON, "
             "RAVIKk01.MON, RAVIKo01.MON and so on",
             "errors that stop a learner: 3, warnings: 1"}));
    EXPECT_EQ(output.status, 1);
}

TEST(RavikCheck, SpeaksJapaneseUnderAJapaneseLocale) {
    const test_support::ScratchDirectory folder("ravik-check");
    folder.copyShipped("ravik.dat");
    folder.write("RAVIKa01.MON", "題名\n150\n5\nZZ\n");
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
    ASSERT_FALSE(unknown.lines.empty());
    EXPECT_EQ(unknown.lines.front(), "ravik-check: unknown option --frobnicate");
    EXPECT_EQ(runCheck("no-such-file.MON").status, 2);
    folder.write("notes.txt", "x");
    EXPECT_EQ(runCheck("notes.txt").status, 2);
    EXPECT_EQ(runCheck("--kind").status, 2);
    // A question file of another name is checked as the kind given.
    folder.write("lesson.MON", "t\n150\n5\nｱ\n");
    EXPECT_EQ(runCheck("--kind kana lesson.MON").status, 0);
    EXPECT_EQ(runCheck("--kind alphabet lesson.MON").status, 1);
}

TEST(RavikCheck, ShippedDataIsClean) {
    const char* dataDir = std::getenv("RAVIK_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    const Output output = runCheck(std::string("'") + dataDir + "'");
    EXPECT_EQ(output.status, 0) << joined(output.lines);
    ASSERT_FALSE(output.lines.empty());
    EXPECT_EQ(output.lines.back(), "no problems found");
}

TEST(RavikCheck, PrintsTheReadingOfEachTitleAndQuestion) {
    if (!std::filesystem::is_directory("/var/lib/mecab/dic/ipadic-utf8")) {
        GTEST_SKIP() << "the readings need MeCab's IPA dictionary (mecab-ipadic-utf8)";
    }
    const test_support::ScratchDirectory folder("ravik-check");
    folder.copyShipped("ravik.dat");
    folder.write("RAVIKa01.MON", "ホームポジション\n150\n5\nﾘﾀｰﾝ\n");
    folder.write("ravik.dat", "0x1C RETURN - - - ﾘﾀｰﾝ\n");
    const Output output = runCheck("--readings RAVIKa01.MON");
    EXPECT_EQ(joined(output.lines), joined({"RAVIKa01.MON: note: read as UTF-8 and converted to Shift JIS",
                                            "RAVIKa01.MON:1: reading: ホームポジション",
                                            "RAVIKa01.MON:4: reading: リターン", "no problems found"}));
    EXPECT_EQ(output.status, 0);
}
