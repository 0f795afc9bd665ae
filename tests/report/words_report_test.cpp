// ravik-report on the words challenges, run as a teacher runs it: the words part of the page
// (challenges over time, each word's latest and typical typing, the keys typed wrong by the
// learner's key tops), the words CSV, the terminal's words line; and a history without words
// gives the report it gave before the words had a part of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "report_fixture.h"
#include "tests/support/command_output.h"

namespace {

test_support::CommandOutput runReport(const std::string& arguments) {
    return test_support::runCommand("env LC_ALL=C LANGUAGE= '" RAVIK_REPORT "' -d . " + arguments +
                                    " 2>errors.txt");
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++found;
    }
    return found;
}

/// The part of the page from one heading to the next one named (or to the learner's end).
std::string sectionBetween(const std::string& html, const std::string& heading, const std::string& next) {
    const auto start = html.find("<h3>" + heading + "</h3>");
    if (start == std::string::npos) {
        return {};
    }
    const auto end = html.find(next.empty() ? "</section>" : "<h3>" + next + "</h3>", start);
    return html.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

/// The report made now says when it was made and how many days ago each learner practised:
/// those are the parts that change from day to day.
std::string withoutToday(const std::string& text) {
    std::string out = std::regex_replace(text, std::regex("Made [0-9-]+ [0-9:]+"), "Made (today)");
    out = std::regex_replace(out, std::regex("[0-9]+ days ago"), "N days ago");
    return std::regex_replace(out, std::regex("no practice for [0-9]+ days"), "no practice for N days");
}

class WordsReport : public ::testing::Test {
  protected:
    WordsReport() { report_fixture::writeWords(directory); }
    test_support::ScratchDirectory directory{"ravik-words-report"};
};

}  // namespace

TEST_F(WordsReport, ThePageShowsTheWordsChallengesEachWordAndTheKeysTypedWrong) {
    const auto run = runReport("--learner yuki --html report.html");
    ASSERT_EQ(run.status, 0) << directory.read("errors.txt").value_or("");
    const std::string html = directory.read("report.html").value_or("");

    // The overview and the level chart have the words beside the key challenges.
    EXPECT_NE(html.find("<th>Other keys</th><th>Words</th><th>Challenges</th>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"n\">3</td><td class=\"n\">6</td>"), std::string::npos)
        << "words level 3, six challenges";

    // Over time: every words challenge with its level, kana per minute and result.
    const std::string challenges = sectionBetween(html, "Words challenges", "Words typed");
    ASSERT_FALSE(challenges.empty()) << html;
    EXPECT_NE(challenges.find(">Kana per minute per words challenge</title>"), std::string::npos);
    for (const char* row : {
             "<tr><td>2026-12-22 16:10</td><td class=\"n\">1</td><td>RAVIKw01.MON</td><td class=\"n\">2</td>"
             "<td class=\"n\">40</td><td class=\"n\">1</td><td class=\"n\">6</td><td>1 / "
             "120</td><td>passed</td>",
             "<tr><td>2026-12-22 16:20</td><td class=\"n\">1</td><td>RAVIKw01.MON</td><td class=\"n\">2</td>"
             "<td class=\"n\">20</td><td class=\"n\">2</td><td class=\"n\">7</td><td>1 / 120</td><td>not "
             "passed "
             "(on errors)</td>",
             // Stopped at its only word: none typed to the end.
             "<tr><td>2026-12-24 16:10</td><td class=\"n\">2</td><td>RAVIKw02.MON</td><td class=\"n\">0</td>"
             "<td class=\"n\">0</td><td class=\"n\">1</td><td class=\"n\">3</td><td>1 / "
             "120</td><td>stopped</td>",
         }) {
        EXPECT_NE(challenges.find(row), std::string::npos) << row << "\n" << challenges;
    }
    // Six challenges, the hand-written one among them, and five points on the chart: the stopped
    // one too, hollow.
    EXPECT_EQ(count(challenges, "<tr><td>2026-12-2"), 6u);
    EXPECT_EQ(count(challenges, "<circle class=\"point\""), 6u);

    // Per word, the most wrong keys per typing first (then the slowest, then by the word): latest and median
    // seconds per kana, wrong keys, and the keys by the PC-9801's key tops ("A" for the key that typed ﾁ in
    // kana input).
    const std::string words = sectionBetween(html, "Words typed", "Keys most often typed wrong in words");
    const std::string word = "<td class=\"word\" style=\"overflow-wrap:anywhere\">";
    const std::vector<std::string> expected = {
        "<tr>" + word + "かさ</td>" + word +
            "</td><td class=\"n\">3</td><td class=\"n\">0.5</td><td class=\"n\">0</td><td "
            "class=\"n\">2.0</td>"
            "<td class=\"n\">1.0</td><td>J (3)</td></tr>",
        "<tr>" + word + "学校</td>" + word +
            "ガッコウ</td><td class=\"n\">1 (1 left unfinished)</td><td class=\"n\">2.0</td><td "
            "class=\"n\">1</td>"
            "<td class=\"n\">2.0</td><td class=\"n\">1.0</td><td>F (1), J (1)</td></tr>",
        "<tr>" + word + "あさ</td>" + word +
            "</td><td class=\"n\">3</td><td class=\"n\">1.0</td><td class=\"n\">1</td><td "
            "class=\"n\">1.0</td>"
            "<td class=\"n\">0.3</td><td>A (ﾁ) (1)</td></tr>",
        // Its record lacks secondsPerKana: its 3 seconds by its two kana. The word after it lacks
        // its details altogether, and is left out.
        "<tr>" + word + "うみ</td>" + word + "</td><td class=\"n\">1</td><td class=\"n\">1.5</td>",
        "<tr>" + word + "ながいことばをゆっくりとただしくうつれんしゅうをつづけましょう</td>" + word +
            "</td><td class=\"n\">1</td><td class=\"n\">1.5</td>",
    };
    std::size_t at = 0;
    for (const auto& row : expected) {
        const auto found = words.find(row, at);
        EXPECT_NE(found, std::string::npos) << row << "\n" << words;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_EQ(words.find("やま"), std::string::npos);
    for (const char* title : {">Word</th>", ">Reading</th>", ">Seconds per kana, latest</th>",
                              ">Seconds per kana, median</th>", ">Keys most often typed wrong</th>"}) {
        EXPECT_NE(words.find(title), std::string::npos) << title;
    }

    // The keys typed wrong, on the keyboard and as a table naming the words they went wrong in.
    const std::string keys =
        sectionBetween(html, "Keys most often typed wrong in words", "Recent challenges");
    EXPECT_NE(keys.find(">Keys typed wrong in words on the PC-9801 keyboard</title>"), std::string::npos);
    EXPECT_NE(keys.find("data-code=\"35\" data-words-wrong=\"4\""), std::string::npos) << keys;
    EXPECT_NE(keys.find("<tr><td>J</td><td class=\"n\">4</td><td>かさ (3), 学校 (1)</td></tr>"
                        "<tr><td>A (ﾁ)</td><td class=\"n\">1</td><td>あさ (1)</td></tr>"
                        "<tr><td>F</td><td class=\"n\">1</td><td>学校 (1)</td></tr>"),
              std::string::npos)
        << keys;

    // The words' keys are words typed, not key questions: they stay out of the keys missed.
    EXPECT_NE(html.find("No questions answered yet."), std::string::npos);

    // In Japanese under a Japanese locale.
    const auto japanese = test_support::runCommand("env LC_ALL=C.UTF-8 LANGUAGE=ja '" RAVIK_REPORT
                                                   "' -d . --learner yuki --html - 2>/dev/null");
    EXPECT_NE(japanese.out.find("<h3>ことばの挑戦</h3>"), std::string::npos);
    EXPECT_NE(japanese.out.find(">1 字の秒数 (中央値)</th>"), std::string::npos);

    // Set a words level and never played: the level set, and no words yet.
    ASSERT_EQ(runReport("--learner hanako --html hanako.html").status, 0);
    const std::string hanako = directory.read("hanako.html").value_or("");
    const std::string setOnly = sectionBetween(hanako, "Words challenges", "Recent challenges");
    EXPECT_NE(setOnly.find("<td>level set by the teacher (1 → 2)</td>"), std::string::npos) << setOnly;
    EXPECT_NE(setOnly.find("<h3>Words typed</h3>\n<p>No words typed yet.</p>"), std::string::npos) << setOnly;
    EXPECT_EQ(setOnly.find("<svg"), std::string::npos) << "no chart without a words challenge";
}

TEST_F(WordsReport, TheWordsCsvHasOneRowPerWordPerChallenge) {
    const auto run = runReport("--words-csv -");
    ASSERT_EQ(run.status, 0) << directory.read("errors.txt").value_or("");
    ASSERT_TRUE(run.out.starts_with("\xEF\xBB\xBF"));
    const auto rows = report_fixture::csvRows(run.out.substr(3));
    ASSERT_EQ(rows.size(), 12u) << run.out;
    EXPECT_EQ(
        rows[0],
        "learner,time,level,question_file,result,kana_per_minute,word,reading,finished,kana,keys,wrong_keys,"
        "seconds,seconds_per_kana,wrong_key_names");
    EXPECT_EQ(rows[3],
              "yuki,2026-12-22T16:20:05+09:00,1,RAVIKw01.MON,fail,20,かさ,カサ,yes,2,6,2,6,3.0,\"J, J\"");
    EXPECT_EQ(rows[6],
              "yuki,2026-12-23T16:10:05+09:00,1,RAVIKw01.MON,pass,60,あさ,アサ,yes,2,3,1,2,1.0,A (ﾁ)");
    EXPECT_EQ(rows[7],
              "yuki,2026-12-23T16:20:05+09:00,2,RAVIKw02.MON,pass,30,学校,ガッコウ,yes,4,7,1,8,2.0,F");
    // The long phrase stays one field; the stopped word has no reading and no seconds per kana.
    EXPECT_TRUE(rows[8].ends_with(
        ",30,ながいことばをゆっくりとただしくうつれんしゅうをつづけましょう,"
        "ナガイコトバヲユックリトタダシクウツレンシュウヲツヅケマショウ,yes,31,1,0,45,1.5,"))
        << rows[8];
    EXPECT_EQ(rows[9], "yuki,2026-12-24T16:10:05+09:00,2,RAVIKw02.MON,abort,0,学校,,no,,1,1,3,,J");
    // The hand-written record: what it tells, and nothing made up for what it does not.
    EXPECT_EQ(rows[10], "yuki,2026-12-25T10:00:00+09:00,3,RAVIKw03.MON,fail,0,うみ,ウミ,yes,2,3,0,3,1.5,");
    EXPECT_EQ(rows[11], "yuki,2026-12-25T10:00:00+09:00,3,RAVIKw03.MON,fail,0,やま,,,,1,,9,,");

    // The challenges' CSV has the words challenges as rows of their kind.
    const auto challenges = runReport("--learner yuki --csv -");
    ASSERT_EQ(challenges.status, 0);
    const auto challengeRows = report_fixture::csvRows(challenges.out);
    ASSERT_EQ(challengeRows.size(), 7u);
    EXPECT_NE(challengeRows[2].find(",words,1,1,RAVIKw01.MON,2,"), std::string::npos) << challengeRows[2];

    // Only one output may be standard output.
    EXPECT_EQ(runReport("--csv - --words-csv -").status, 2);
}

TEST_F(WordsReport, TheTerminalTableHasTheWordsLevelAndALineOfTheLastWordsChallenge) {
    const auto run = runReport("");
    ASSERT_EQ(run.status, 0) << directory.read("errors.txt").value_or("");
    EXPECT_NE(run.out.find("Other keys  Words  Challenges"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nyuki            1     1           1      3           6  2026-12-25"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  Words: 0 kana per minute at level 3, not passed (best 60); keys most often\n"
                           "    typed wrong: J (4), A (ﾁ) (1), F (1)\n"),
              std::string::npos)
        << run.out;
    // The words level failed comes first in what to practise, with the keys typed wrong.
    EXPECT_NE(run.out.find("  Practise next: Words level 3 (RAVIKw03.MON) again: not passed 1 times, last\n"
                           "    on time; keys to practise: J, A (ﾁ), F\n"),
              std::string::npos)
        << run.out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u * 3) << line;
    }
}

// The reference files were made by the report before it had a part for words, from the fixture
// of taro (no words) and hanako (nothing): RAVIK_UPDATE_GOLDEN=1 writes them anew.
TEST(WordsLessReport, IsTheReportItWasBeforeTheWordsHadAPart) {
    const test_support::ScratchDirectory directory("ravik-words-less");
    report_fixture::write(directory);
    const std::string command = "env LC_ALL=C LANGUAGE= '" RAVIK_REPORT "' -d . ";
    const auto table = test_support::runCommand(command + "--html report.html --csv report.csv");
    ASSERT_EQ(table.status, 0);
    const std::vector<std::pair<std::string, std::string>> made = {
        {"words-less.txt", withoutToday(table.out)},
        {"words-less.html", withoutToday(directory.read("report.html").value_or(""))},
        {"words-less.csv", directory.read("report.csv").value_or("")},
    };
    for (const auto& [name, text] : made) {
        const std::filesystem::path reference = std::filesystem::path(RAVIK_REPORT_GOLDEN_DIR) / name;
        if (std::getenv("RAVIK_UPDATE_GOLDEN") != nullptr) {
            std::ofstream(reference, std::ios::binary) << text;
            continue;
        }
        const auto expected = test_support::readFile(reference);
        ASSERT_TRUE(expected.has_value())
            << "no reference " << reference << " (RAVIK_UPDATE_GOLDEN=1 writes it)";
        EXPECT_EQ(text, *expected) << name;
    }
    if (std::getenv("RAVIK_UPDATE_GOLDEN") != nullptr) {
        GTEST_SKIP() << "wrote the references in " << RAVIK_REPORT_GOLDEN_DIR;
    }
}
