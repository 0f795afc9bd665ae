// The table of mistaken teacher folders through ravik-check: each gives exactly its finding and
// exit status in English, and the same findings in Japanese.

#include "tests/support/teacher_folder_mistakes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_output.h"
#include "tests/support/scratch_directory.h"

namespace {

// Runs ravik-check and ravik-headless over a fresh copy of the shipped data for each row of a
// table, after the row's own function has altered the copy. checkHere turns the checker's output
// into a Checked, and joined flattens the lists so that they compare as text. The second test
// derives what ravik.log must hold from the same rows. Both commands rely on the scratch folder
// being the working directory.
struct Checked {
    int status = -1;
    std::vector<std::string> findings;  ///< every line but the summary
};

// Standard error is merged into the output, so a message printed there counts as a finding too.
// The last line is dropped unread as the summary.
Checked checkHere(const std::string& locale) {
    const test_support::CommandOutput run =
        test_support::runCommand(locale + " '" RAVIK_CHECK_PATH "' -q . 2>&1");
    Checked checked;
    checked.status = run.status;
    checked.findings = run.lines();
    // pop_back on an empty vector is undefined, and a run that prints nothing leaves one.
    if (!checked.findings.empty()) {
        checked.findings.pop_back();
    }
    return checked;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

}  // namespace

TEST(TeacherFolderMistakes, EachGivesItsFindingAtItsLineAndItsExitStatus) {
    for (const auto& mistake : test_support::teacherFolderMistakes()) {
        const test_support::ScratchDirectory folder("ravik-mistake");
        // Stops the test if the copy is too small, since findings could then come from missing
        // data instead of the mistake.
        ASSERT_GT(folder.copyShippedData(), 20);
        mistake.make(folder.path());
        const Checked english = checkHere("env -u LANGUAGE LC_ALL=C");
        EXPECT_EQ(joined(english.findings), joined(mistake.findings)) << mistake.what;
        EXPECT_EQ(english.status, mistake.status) << mistake.what;

        // The Japanese check says as many things, each in Japanese, with the same verdict.
        const Checked japanese = checkHere("env LC_ALL=C.UTF-8 LANGUAGE=ja");
        EXPECT_EQ(japanese.status, mistake.status) << mistake.what;
        // Fatal, because the loop below indexes both lists with the same i.
        ASSERT_EQ(japanese.findings.size(), english.findings.size()) << mistake.what << "\n"
                                                                     << joined(japanese.findings);
        for (std::size_t i = 0; i < japanese.findings.size(); ++i) {
            const std::string& line = japanese.findings[i];
            EXPECT_TRUE(line.find(": エラー: ") != std::string::npos ||
                        line.find(": 警告: ") != std::string::npos)
                << mistake.what << ": " << line;
            // Translated whole, not only the label.
            const std::string& inEnglish = english.findings[i];
            // Cuts at the second ": ", so "a.txt:3: error: bad" gives "bad"; a line without a
            // second one is kept whole. The labels differ between the languages anyway, so
            // comparing whole lines would pass an untranslated message.
            const auto afterLabel = [](const std::string& text) {
                const auto label = text.find(": ", text.find(": ") + 2);
                return label == std::string::npos ? text : text.substr(label + 2);
            };
            EXPECT_NE(afterLabel(line), afterLabel(inEnglish)) << mistake.what << ": " << line;
            // The place is the same in both languages.
            EXPECT_EQ(line.substr(0, line.find(": ")),
                      english.findings[i].substr(0, english.findings[i].find(": ")))
                << mistake.what;
        }
    }
}

TEST(TeacherFolderMistakes, TheStartUpCheckLogsTheSameAndWarnsWhenALessonIsBlocked) {
    for (const auto& mistake : test_support::teacherFolderMistakes()) {
        const test_support::ScratchDirectory folder("ravik-mistake-start");
        ASSERT_GT(folder.copyShippedData(), 20);
        mistake.make(folder.path());
        folder.write("script.txt", "key 5\nkey SPACE\n");
        // timeout exits with 124 when it has to stop the program, so status 0 below also means the
        // run ended by itself within 20 seconds.
        const test_support::CommandOutput run = test_support::runCommand(
            "env -u LANGUAGE LC_ALL=C timeout 20 '" RAVIK_HEADLESS_PATH "' script.txt 2>/dev/null");
        EXPECT_EQ(run.status, 0) << mistake.what;
        // ravik.log: the heading, the findings but the notes, the summary.
        std::vector<std::string> logged;
        const std::string log = folder.read("ravik.log").value_or("");
        std::istringstream lines(log);
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("== ") && line.find(": note: ") == std::string::npos) {
                logged.push_back(line);
            }
        }
        if (!logged.empty()) {
            logged.pop_back();
        }
        std::vector<std::string> expected;
        bool lessonBlocked = false;
        for (std::string finding : mistake.findings) {
            // The start-up check names the files of its own folder without "./".
            for (std::size_t at; (at = finding.find("./")) != std::string::npos;) {
                finding.erase(at, 2);
            }
            // One error outside a .lvl file is enough, and later findings cannot clear it:
            // "a.txt:3: error: bad" sets it, "a.lvl: error: bad" does not, nor does a warning.
            lessonBlocked = lessonBlocked || (finding.find(": error: ") != std::string::npos &&
                                              finding.find(".lvl: ") == std::string::npos);
            expected.push_back(finding);
        }
        EXPECT_EQ(joined(logged), joined(expected)) << mistake.what;
        const bool warned = run.out.find("speak\t問題ファイルに誤りがあります") != std::string::npos;
        EXPECT_EQ(warned, lessonBlocked) << mistake.what;
    }
}
