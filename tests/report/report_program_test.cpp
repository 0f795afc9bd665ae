// ravik-report as a user runs it: its options and exit statuses, the table and the HTML file,
// and its messages in Japanese under a Japanese locale.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "report_fixture.h"
#include "tests/support/command_output.h"

namespace {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

Result runReport(const std::string& arguments, const std::string& environment = "LC_ALL=C LANGUAGE=") {
    const std::string command = "env " + environment + " '" RAVIK_REPORT "' " + arguments + " 2>errors.txt";
    Result result;
    const test_support::CommandOutput run = test_support::runCommand(command);
    result.out = run.out;
    result.status = run.status;
    result.err = test_support::readFile("errors.txt").value_or("");
    return result;
}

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

TEST_F(ReportProgram, TableForAllOrOneLearnerAndTheHtmlFile) {
    const Result all = runReport("--data-folder . --html report.html");
    ASSERT_EQ(all.status, 0) << all.err;
    EXPECT_NE(all.out.find("\nhanako "), std::string::npos);
    EXPECT_NE(
        all.out.find("\ntaro            3     1           2      1           4       3  2026-12-21 16:10"),
        std::string::npos)
        << all.out;
    const auto html = directory.read("report.html").value_or("");
    EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
    EXPECT_NE(html.find("id=\"learner-2-levels\""), std::string::npos);

    const Result one = runReport("-d . -l taro");
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'), 3) << one.out;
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
        const Result limited =
            runReport("-d . --html limited.html", "LC_ALL=C LANGUAGE= prlimit --fsize=1000");
        EXPECT_EQ(limited.status, 1);
        EXPECT_EQ(limited.err, "ravik-report: cannot write limited.html: File too large\n");
        EXPECT_FALSE(std::filesystem::exists("limited.html"));
    }
}

TEST_F(ReportProgram, SpeaksJapaneseUnderAJapaneseLocale) {
    // gettext follows LANGUAGE under any locale but C, so C.UTF-8 serves where ja_JP is not
    // installed.
    std::string locale;
    for (const char* name : {"ja_JP.UTF-8", "C.UTF-8"}) {
        if (locale.empty() && std::setlocale(LC_ALL, name) != nullptr) {
            locale = name;
        }
    }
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
    const auto html = directory.read("report.html").value_or("");
    EXPECT_NE(html.find("<html lang=\"ja\">"), std::string::npos);
    EXPECT_NE(html.find("種類ごとのレベルの移り変わり"), std::string::npos);
    EXPECT_EQ(runReport("--nope", japanese).err,
              "ravik-report: 不明なオプション --nope です (--help を参照)\n");
}

}  // namespace
