// The report's numbers against a history the real program wrote: three challenges played through
// ravik-headless with the shipped lessons (a pass with one wrong key, a fail on time, one stopped),
// then ravik-report's CSV, table and page read back; and a words challenge played the same way,
// then the words CSV, the table's words line and the page's words part.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "report_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_directory.h"

namespace {

/// Keys for each question of a lesson, a second apart, and the clock moved before the first.
std::string answers(const std::vector<const char*>& keys, int firstSeconds) {
    std::string script;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        script += "clock +" + std::to_string(i == 0 ? firstSeconds : 1) + "\nkey " + keys[i] + "\n";
    }
    return script;
}

/// Plays script.txt for hana through ravik-headless, then returns the rows of the CSV that
/// ravik-report writes with this option (--csv or --words-csv), each past its learner and time.
std::vector<std::string> playedThenReported(const test_support::ScratchDirectory& folder,
                                            const char* csvOption) {
    const auto played =
        test_support::runCommand("'" RAVIK_HEADLESS "' --learner hana script.txt 2>errors.txt");
    EXPECT_EQ(played.status, 0) << folder.read("errors.txt").value_or("");
    const auto csv = test_support::runCommand(std::string("env LC_ALL=C LANGUAGE= '" RAVIK_REPORT "' -d . ") +
                                              csvOption + " -");
    EXPECT_EQ(csv.status, 0);
    std::vector<std::string> rows;
    for (const auto& row : report_fixture::csvRows(csv.out)) {
        rows.push_back(row.substr(row.find(',', row.find(',') + 1) + 1));
    }
    return rows;
}

}  // namespace

TEST(PlayedHistory, TheReportCountsWhatTheLearnerDid) {
    const test_support::ScratchDirectory folder("ravik-played");
    ASSERT_GT(folder.copyShippedData(), 20);
    // Alphabet level 1 (s a k d f s d a l f ; j): D before the first S, 3 + 2 seconds, the rest a
    // second each: 16 seconds, one wrong answer, passed.
    std::string script = "key 2\nclock +3\nkey D\nclock +2\nkey S\n" +
                         answers({"A", "K", "D", "F", "S", "D", "A", "L", "F", ";", "J"}, 1) + "key ESC\n";
    // Level 2 (fifteen questions, 180 seconds allowed): 200 seconds for the first, failed on time.
    script += "key 2\n" +
              answers({"H", "K", "J", "D", "H", ";", "F", "L", "S", "A", "F", "G", ";", "G", "A"}, 200) +
              "key ESC\n";
    // Level 2 again, stopped at the second question.
    script += "key 2\nclock +2\nkey H\nkey ESC SHIFT\nkey 5\nkey SPACE\n";
    folder.write("script.txt", script);
    const auto lines = playedThenReported(folder, "--csv");
    ASSERT_EQ(lines.size(), 4u);
    // Past the time: kind, level, level after, file, questions, asked, wrong, rate, seconds,
    // limits, result, failed on.
    EXPECT_EQ(lines[1], "alphabet,1,2,RAVIKa01.MON,12,13,1,92,16,150,6,pass,,");
    EXPECT_EQ(lines[2], "alphabet,2,2,RAVIKa02.MON,15,15,0,100,214,180,6,fail,time,");
    const std::string stopped = lines[3];
    EXPECT_TRUE(stopped.starts_with("alphabet,2,2,RAVIKa02.MON,2,")) << stopped;
    EXPECT_TRUE(stopped.ends_with(",2,180,6,abort,,")) << stopped;

    const auto table =
        test_support::runCommand("env LC_ALL=C LANGUAGE= '" RAVIK_REPORT "' -d . --html report.html");
    ASSERT_EQ(table.status, 0);
    // The fail comes first in what to practise, with the key missed.
    EXPECT_NE(table.out.find("\nhana            2     1           1           3  "), std::string::npos)
        << table.out;
    EXPECT_NE(table.out.find("  Practise next: Alphabet level 2 (RAVIKa02.MON) again: not passed 1 times,\n"
                             "    last on time; keys to practise: s\n"),
              std::string::npos)
        << table.out;
    // The headless clock starts in 2001: long ago, which the overview flags.
    EXPECT_NE(table.out.find("  Attention: no practice for "), std::string::npos) << table.out;
    // s: asked three times (twice at level 1, once at level 2), D pressed once instead, the right
    // key after 5, 1 and 1 seconds; h: the right key after 200 (counted as 120 and more), 1 and 2.
    const std::string html = folder.read("report.html").value_or("");
    EXPECT_NE(html.find("<tr><td>s</td><td class=\"n\">3</td><td class=\"n\">1</td><td>d (1)</td><td "
                        "class=\"n\">1 s</td></tr>"),
              std::string::npos)
        << html.substr(html.find("<table class=\"keys\">"), 600);
    EXPECT_NE(html.find("<tr><td>h</td><td class=\"n\">3</td><td class=\"n\">0</td><td></td><td "
                        "class=\"n\">2 s</td></tr>"),
              std::string::npos);
}

TEST(PlayedHistory, TheReportShowsTheWordsTheLearnerTyped) {
    const test_support::ScratchDirectory folder("ravik-played-words");
    ASSERT_GT(folder.copyShippedData(), 20);
    folder.write("RAVIKw01.MON", *platform::utf8ToSjis("ことば\n60\n2\nねこ\n切手=きって\n"));
    // ねこ in 2 seconds without a wrong key; 切手 with Q typed wrong before っ by doubling.
    folder.write("script.txt",
                 "key 7\nkey N\nkey E\nclock +2\nkey K\nkey O\n"
                 "key K\nkey I\nkey Q\nkey T\nkey T\nkey E\nclock +4\nkey ESC\nkey 5\nkey SPACE\n");
    const auto lines = playedThenReported(folder, "--words-csv");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "1,RAVIKw01.MON,pass,150,ねこ,ネコ,yes,2,4,0,2,1.0,");
    EXPECT_EQ(lines[2], "1,RAVIKw01.MON,pass,150,切手,キッテ,yes,3,6,1,0,0.0,Q");

    const auto table =
        test_support::runCommand("env LC_ALL=C LANGUAGE= '" RAVIK_REPORT "' -d . --html report.html");
    ASSERT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("  Words: 150 kana per minute at level 1, passed (best 150); keys most often\n"
                             "    typed wrong: Q (1)\n"),
              std::string::npos)
        << table.out;
    const std::string html = folder.read("report.html").value_or("");
    EXPECT_NE(html.find(">切手</td><td class=\"word\" style=\"overflow-wrap:anywhere\">キッテ</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<tr><td>Q</td><td class=\"n\">1</td><td>切手 (1)</td></tr>"), std::string::npos);
}
