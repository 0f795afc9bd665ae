// ravik-report as a user runs it: its options and exit statuses, the table and the HTML file,
// and its messages in Japanese under a Japanese locale.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "report_fixture.h"
#include "tests/support/command_output.h"

namespace {

// Status stays -1 until runReport fills it in. The tests compare it with 0 for success, 1 for a
// request that could not be carried out and 2 for a wrong command line.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// Both strings go to a shell unquoted, so "--learner ../x" arrives as two arguments. The
// environment text stands right after env and may therefore also hold env's own options (-u NAME)
// or a wrapper command such as prlimit. The default keeps messages in English whatever the
// tester's locale. Each run overwrites errors.txt in the working directory, so err holds the
// messages of that run alone.
Result runReport(const std::string& arguments, const std::string& environment = "LC_ALL=C LANGUAGE=") {
    const std::string command = "env " + environment + " '" RAVIK_REPORT "' " + arguments + " 2>errors.txt";
    Result result;
    const test_support::CommandOutput run = test_support::runCommand(command);
    result.out = run.out;
    result.status = run.status;
    result.err = test_support::readFile("errors.txt").value_or("");
    return result;
}

// The directory member is initialised before the constructor body runs, so write() has a folder to
// fill. The tests pass "-d ." and read results back through directory, which works only while the
// scratch directory is the working directory.
class ReportProgram : public ::testing::Test {
  protected:
    ReportProgram() { report_fixture::write(directory); }
    test_support::ScratchDirectory directory{"ravik-report-program"};
};

TEST_F(ReportProgram, HelpVersionAndUsageErrors) {
    const Result help = runReport("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: ravik-report [OPTION]..."));
    EXPECT_EQ(runReport("--version").out, "ravik-report (RAVIK) 1.21\n");
    // "--html" and "-d" lack their value, "../x" is a path where a learner's name belongs, and
    // "extra" belongs to no option. Each must give status 2, exactly one line of error and nothing
    // on standard output.
    for (const char* bad : {"--frobnicate", "--html", "-d", "--learner ../x", "extra"}) {
        const Result result = runReport(bad);
        EXPECT_EQ(result.status, 2) << bad;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << bad << ": " << result.err;
        EXPECT_TRUE(result.out.empty()) << bad;
    }
    const Result missingFolder = runReport("--data-folder /nonexistent/ravik");
    EXPECT_EQ(missingFolder.status, 1);
    EXPECT_EQ(missingFolder.err, "ravik-report: /nonexistent/ravik: no such data folder\n");
    const Result noSuchLearner = runReport("-d . --learner jiro");
    EXPECT_EQ(noSuchLearner.status, 1);
    EXPECT_NE(noSuchLearner.err.find("no learner jiro"), std::string::npos);
}

TEST_F(ReportProgram, WithoutAFolderGivenReadsTheDataFolderRavikUses) {
    // The folder of the user's ravik.conf, as RAVIK, ravik-check and ravik-level find it.
    std::filesystem::create_directories("home/.config/ravik");
    directory.write("home/.config/ravik/ravik.conf", "[data]\nfolder = " + directory.path().string() + "\n");
    // The two -u options keep the tester's own XDG folders from being used in place of the one
    // under HOME. They must come before the assignments, because env reads its options first.
    const Result run =
        runReport("", "-u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME=" + (directory.path() / "home").string() +
                          " LC_ALL=C LANGUAGE=");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\ntaro "), std::string::npos) << run.out;
}

TEST_F(ReportProgram, TableForAllOrOneLearnerAndTheHtmlFile) {
    const Result all = runReport("--data-folder . --html report.html");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("\nhanako "), std::string::npos);
    // Alphabet 3 and other keys 2 come from taro's .lvl files; kana has no such file and shows 1.
    // The trend sets the later rates, 100 and 50, against the earlier 66 and 66: a mean of 75
    // against 66.
    EXPECT_NE(all.out.find("\ntaro            3     1           2           4  2026-12-21     improving\n"),
              std::string::npos)
        << all.out;
    const auto html = directory.read("report.html").value_or("");
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    // Learners are numbered in name order, so hanako is 1 and taro 2.
    EXPECT_NE(html.find("id=\"learner-2-levels\""), std::string::npos);

    const Result one = runReport("-d . -l taro");
    // The five lines are the heading, the rule, taro's row and a suggestion wrapped over two
    // lines.
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 5) << one.out;  // with what to practise next
    EXPECT_EQ(one.out.find("hanako"), std::string::npos);

    const Result toStandardOutput = runReport("-d . --html -");
    EXPECT_TRUE(toStandardOutput.out.starts_with("<!DOCTYPE html>"));

    const Result unwritable = runReport("-d . --html /nonexistent/report.html");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_EQ(unwritable.err,
              "ravik-report: cannot write /nonexistent/report.html: No such file or directory\n");

    // A file-size limit (ulimit -f) smaller than the page fails the write, which is told, where
    // the limit's signal used to end the program without a word.
    if (std::system("command -v prlimit >/dev/null") == 0) {
        // The limit is 1000 bytes for any file the program writes, errors.txt included, and the
        // one-line message fits within it. No half-written page may stay behind.
        const Result limited =
            runReport("-d . --html limited.html", "LC_ALL=C LANGUAGE= prlimit --fsize=1000");
        EXPECT_EQ(limited.status, 1);
        EXPECT_EQ(limited.err, "ravik-report: cannot write limited.html: File too large\n");
        EXPECT_FALSE(std::filesystem::exists("limited.html"));
    }
}

TEST_F(ReportProgram, CsvAndDateRangeFromTheCommandLine) {
    // The first day counts as part of the range. The kana challenge has two questions of two
    // presses each, so asked is 4 and wrong is 2. It failed on time, with 200 seconds against 150,
    // while its 2 errors are within the limit of 6.
    const Result csv = runReport("-d . --csv - --since 2026-12-21");
    ASSERT_EQ(csv.status, 0) << csv.err;
    // Only the CSV on standard output: the header and the one challenge of that day.
    EXPECT_EQ(
        csv.out,
        "\xEF\xBB\xBFlearner,time,kind,level,level_after,question_file,questions,asked,wrong,rate,seconds,"
        "time_limit,error_limit,result,failed_on,level_before\r\n"
        "taro,2026-12-21T16:10:05+09:00,kana,1,1,RAVIKk01.MON,2,4,2,50,200,150,6,fail,time,\r\n");
    // The last day counts too: taro's challenges at 16:10, 16:20 and 16:30 on 2026-12-20 all stay
    // in.
    const Result file = runReport("-d . --csv all.csv --until 2026-12-20");
    ASSERT_EQ(file.status, 0) << file.err;
    const std::string written = directory.read("all.csv").value_or("");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 4);  // the header and three challenges
    EXPECT_NE(file.out.find("Learner"), std::string::npos);          // the table still goes to the terminal
    // Besides malformed values, these cover a range that ends before it starts and two outputs
    // that both claim standard output.
    for (const char* bad : {"--since 2026-1-2", "--until tomorrow", "--since 2026-12-21 --until 2026-12-20",
                            "--stuck-fails 0", "--away-days x", "--csv - --html -"}) {
        const Result result = runReport(std::string("-d . ") + bad);
        EXPECT_EQ(result.status, 2) << bad;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << bad << ": " << result.err;
    }
}

TEST_F(ReportProgram, AFolderWithoutLearnersIsLabelledAsSuch) {
    // Here "." has to mean this second folder, not the fixture's. Its level file lies at the top,
    // with no learners folder.
    const test_support::ScratchDirectory alone("ravik-report-alone");
    alone.write("ravika.lvl", "2");
    alone.write("RAVIKa01.MON", "t\n150\n6\na\n");
    alone.write("RAVIKa02.MON", "t\n150\n6\na\n");
    const Result table = runReport("-d .");
    ASSERT_EQ(table.status, 0) << table.err;
    // The label is too long for the name column, so the figures move to a line of their own. Kana
    // and other keys have no level file and show 1.
    EXPECT_NE(table.out.find("\nThis data folder (no named learners)\n                         2     1       "
                             "    1           0  -"),
              std::string::npos)
        << table.out;
    EXPECT_EQ(table.out.find("(no learners)"), std::string::npos);
}

TEST_F(ReportProgram, SpeaksJapaneseUnderAJapaneseLocale) {
    // gettext follows LANGUAGE under any locale but C, so C.UTF-8 serves where ja_JP is not
    // installed.
    std::string locale;
    for (const char* name : {"ja_JP.UTF-8", "C.UTF-8"}) {
        // The first name that can be set wins, so ja_JP.UTF-8 is preferred. This only probes what
        // is installed; the program gets its locale through env.
        if (locale.empty() && std::setlocale(LC_ALL, name) != nullptr) {
            locale = name;
        }
    }
    // Puts the test process back in the C locale, so that the probe does not affect later tests.
    std::setlocale(LC_ALL, "C");
    if (locale.empty()) {
        GTEST_SKIP()
            << "neither ja_JP.UTF-8 nor C.UTF-8 is installed, and gettext translates only under a locale "
               "other than C";
    }
    const std::string japanese = "LC_ALL=" + locale + " LANGUAGE=ja";
    const Result table = runReport("-d . --html report.html", japanese);
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_TRUE(table.out.starts_with("学習者")) << table.out;
    EXPECT_NE(table.out.find("カナ レベル1 (RAVIKk01.MON) をもう一度"), std::string::npos) << table.out;
    // Both keys are from the failed kana challenge, where ｱ was pressed before ﾁ and k before ;.
    EXPECT_NE(table.out.find("回不合格、最後は制限時間で不合格。練習するキー: ;, ﾁ"), std::string::npos)
        << table.out;
    const auto html = directory.read("report.html").value_or("");
    EXPECT_NE(html.find("<html lang=\"ja\">"), std::string::npos);
    EXPECT_NE(html.find("種類ごとに到達したレベル"), std::string::npos);
    EXPECT_NE(html.find("クラスの一覧"), std::string::npos);
    EXPECT_EQ(runReport("--nope", japanese).err,
              "ravik-report: 不明なオプション --nope です (--help を参照)\n");
}

}  // namespace
