// What ravik-report makes of a fixture history: the levels and counts in the table, the missed
// keys and what to practise next, the charts' data points and the keyboard heat map.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/pc98_keyboard.h"
#include "programs/report/csv_report.h"
#include "programs/report/html_report.h"
#include "programs/report/keyboard_layout.h"
#include "programs/report/report_model.h"
#include "programs/report/report_texts.h"
#include "programs/report/svg_chart.h"
#include "programs/report/text_report.h"
#include "programs/report/word_results.h"
#include "report_fixture.h"

namespace {

using test_support::ScratchDirectory;

/// The values of one attribute of every element of a kind inside the part of the page that
/// starts at `from` and ends at the next </svg>.
std::vector<std::string> attributes(const std::string& html, const std::string& from,
                                    const std::string& element, const std::string& attribute) {
    const auto start = html.find(from);
    if (start == std::string::npos) {
        return {};
    }
    const std::string part = html.substr(start, html.find("</svg>", start) - start);
    std::vector<std::string> values;
    const std::regex pattern("<" + element + "[^>]*\\s" + attribute + "=\"([^\"]*)\"");
    for (std::sregex_iterator it(part.begin(), part.end(), pattern), end; it != end; ++it) {
        values.push_back((*it)[1]);
    }
    return values;
}

class ReportOnFixture : public ::testing::Test {
  protected:
    ReportOnFixture() {
        report_fixture::write(directory);
        all = report::loadAll(directory.path());
    }
    ScratchDirectory directory{"ravik-report"};
    std::vector<report::LearnerProgress> all;
};

TEST_F(ReportOnFixture, LevelsCountsKeysAndWhatToPractiseNext) {
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "hanako");
    EXPECT_EQ(all[1].name, "taro");
    const auto& taro = all[1];
    EXPECT_EQ(taro.levels[KIND_ALPHABET], 3);
    EXPECT_EQ(taro.levels[KIND_KANA], 1);
    EXPECT_EQ(taro.levels[KIND_OTHER], 2);
    EXPECT_EQ(taro.digest.challenges(), 4);
    EXPECT_EQ(taro.passed(), 3);
    // ; was missed twice (once in alphabet, once in kana), a and ﾁ once each.
    const auto keys = taro.digest.keys();
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0].expected, ";");
    EXPECT_EQ(keys[0].asked, 3);
    EXPECT_EQ(keys[0].wrongAnswers, 2);
    EXPECT_EQ(keys[0].code, 0x26);
    EXPECT_EQ(keys[0].confusions(), (std::vector<std::pair<std::string, int>>{{"k", 1}, {"l", 1}}));
    // The right key came after 1, 4 and 2 seconds.
    EXPECT_EQ(keys[0].medianSeconds(), 2);
    EXPECT_EQ(keys[1].expected, "a");
    EXPECT_EQ(keys[1].code, 0x1D);
    EXPECT_EQ(keys[1].confusions(), (std::vector<std::pair<std::string, int>>{{"s", 1}}));
    // The kana challenge failed on time (200 s of 150) comes first, then the levels taro is at,
    // the lowest first; each names a lesson the folder has.
    ASSERT_EQ(taro.next.size(), 3u);
    EXPECT_EQ(taro.next[0].reason, report::NextReason::FAILED);
    EXPECT_EQ(taro.next[0].kind, KIND_KANA);
    EXPECT_EQ(taro.next[0].questionFile, "RAVIKk01.MON");
    EXPECT_EQ(taro.next[0].failedBy, report::FailedBy::TIME);
    EXPECT_EQ(taro.next[0].keys, (std::vector<std::string>{";", "ﾁ"}));
    EXPECT_EQ(taro.next[1].questionFile, "RAVIKo02.MON");
    EXPECT_EQ(taro.next[2].questionFile, "RAVIKa03.MON");
    // Nothing played: the levels in order, the first of equals first.
    EXPECT_EQ(all[0].next.front().reason, report::NextReason::NEXT);
    EXPECT_EQ(all[0].next.front().questionFile, "RAVIKa01.MON");
}

TEST_F(ReportOnFixture, PractiseNextRanksFailuresAboveStoppedAndNeverNamesAMissingLesson) {
    using learners::Outcome;
    using report_fixture::challenge;
    const report::Lessons lessons = report::lessonsOf(directory.path());
    struct Case {
        const char* what;
        std::array<int, 3> levels;  // alphabet, kana, other
        std::vector<learners::ChallengeRecord> history;
        std::vector<std::string> next;  // suggestionText of each, ranked
    };
    const std::int64_t t = 1'797'750'605;
    const std::vector<Case> cases = {
        {"a stopped kana challenge, then a failed alphabet one: the failure first",
         {2, 1, 4},
         {challenge(KIND_KANA, 1, Outcome::ABORT, t, {}, 0, 5),
          challenge(KIND_ALPHABET, 2, Outcome::FAIL, t + 60, {{"a", {{"s", 0x1E}, {"a", 0x1D}}, 2}}, 50, 20)},
         {"Alphabet level 2 (RAVIKa02.MON) again: not passed 1 times, last on errors; keys to practise: a",
          "Kana level 1 (RAVIKk01.MON) again: stopped before the end"}},
        {"every lesson passed", {6, 4, 4}, {}, {"every lesson passed"}},
        {"a level past the end of one kind is said last, never sent to practise a missing lesson",
         {6, 2, 9},
         {},
         {"Kana level 2 (RAVIKk02.MON)",
          "Other keys level 9 names no lesson (RAVIKo09.MON is missing): see ravik-check"}},
        {"a fail before a pass of the same level is no longer a fail",
         {3, 4, 4},
         {challenge(KIND_ALPHABET, 2, Outcome::FAIL, t, {}, 50, 20),
          challenge(KIND_ALPHABET, 2, Outcome::PASS, t + 60, {}, 90, 20)},
         {"Alphabet level 3 (RAVIKa03.MON)"}},
    };
    for (const auto& c : cases) {
        report::LearnerProgress progress;
        progress.levels[KIND_ALPHABET] = c.levels[0];
        progress.levels[KIND_KANA] = c.levels[1];
        progress.levels[KIND_OTHER] = c.levels[2];
        for (const auto& record : c.history) {
            progress.digest.add(record);
        }
        progress.digest.finish();
        std::vector<std::string> texts;
        for (const auto& next : report::suggestNext(progress, lessons)) {
            texts.push_back(report::suggestionText(next));
        }
        if (c.next.size() < texts.size()) {
            texts.resize(c.next.size());
        }
        EXPECT_EQ(texts, c.next) << c.what;
    }
}

TEST_F(ReportOnFixture, StuckLearnersAndTrendsAreFlagged) {
    using learners::Outcome;
    using report_fixture::challenge;
    const std::int64_t t = 1'797'750'605;
    report::LearnerProgress stuck;
    stuck.levels[KIND_ALPHABET] = 2;
    // Three fails of alphabet level 2 in a row (a stop between them neither counts nor breaks it),
    // the rates falling.
    for (const auto& record : {challenge(KIND_ALPHABET, 1, Outcome::PASS, t, {}, 95, 20),
                               challenge(KIND_ALPHABET, 2, Outcome::PASS, t + 1, {}, 90, 20),
                               challenge(KIND_ALPHABET, 2, Outcome::FAIL, t + 2, {}, 60, 20),
                               challenge(KIND_ALPHABET, 2, Outcome::ABORT, t + 3, {}, 0, 3),
                               challenge(KIND_ALPHABET, 2, Outcome::FAIL, t + 4, {}, 50, 20),
                               challenge(KIND_ALPHABET, 2, Outcome::FAIL, t + 5, {}, 40, 20)}) {
        stuck.digest.add(record);
    }
    stuck.digest.finish();
    const report::StuckRule rule;
    auto attention = report::attentionFor(stuck, t + 86400, rule);
    ASSERT_TRUE(attention.stuckKind);
    EXPECT_EQ(*attention.stuckKind, KIND_ALPHABET);
    EXPECT_EQ(attention.fails, 3);
    EXPECT_FALSE(attention.daysAway);
    EXPECT_EQ(report::attentionText(attention), "Alphabet level 2 not passed 3 times in a row");
    EXPECT_EQ(report::trendOf(stuck.digest), report::Trend::DOWN);
    // Twenty days later the absence is flagged too; with a rule of four fails the level is not.
    attention = report::attentionFor(stuck, t + 20 * 86400, report::StuckRule{4, 14});
    EXPECT_FALSE(attention.stuckKind);
    EXPECT_EQ(report::attentionText(attention), "no practice for 19 days");
    EXPECT_EQ(report::trendOf(all[1].digest), report::Trend::UP);  // 100 and 50 against 66 and 66
    EXPECT_EQ(report::trendOf(all[0].digest), report::Trend::NONE);
}

TEST_F(ReportOnFixture, TerminalTableFitsEightyColumns) {
    const std::string text = report::textReport(all, 1'797'900'000);
    EXPECT_EQ(text,
              "Learner  Alphabet  Kana  Other keys  Challenges  Last practice  Trend\n"
              "-------------------------------------------------------------------------\n"
              "hanako          1     1           1           0  -              -\n"
              "  Practise next: Alphabet level 1 (RAVIKa01.MON)\n"
              "taro            3     1           2           4  2026-12-21     improving\n"
              "  Practise next: Kana level 1 (RAVIKk01.MON) again: not passed 1 times, last on\n"
              "    time; keys to practise: ;, ﾁ\n");
    // A long name gives way; every line stays within 80 columns, also in wide characters.
    auto long_ = all;
    long_[0].name = std::string(30, 'x') + "たろうたろうたろうたろう";
    for (const auto& line : report::wrapText(report::textReport(long_, 1'797'900'000), 10000, 0)) {
        std::size_t start = 0;
        for (std::size_t end; (end = line.find('\n', start)) != std::string::npos; start = end + 1) {
            EXPECT_LE(report::displayWidth(line.substr(start, end - start)), 80u)
                << line.substr(start, end - start);
        }
    }
    EXPECT_EQ(report::displayWidth("たろう"), 6u);
    EXPECT_EQ(report::displayWidth("ﾀﾛｳ a"), 5u);
}

TEST_F(ReportOnFixture, ChartsShowTheLevelReachedOnADatedAxisWithEveryFailMarked) {
    const std::string html = report::htmlReport(all, 1'797'900'000);
    // Level reached per kind: alphabet 2 then 3, kana failed at 1, other keys 2.
    const std::string levels = "id=\"learner-2-levels\"";
    EXPECT_EQ(attributes(html, levels, "circle", "data-y"), (std::vector<std::string>{"2", "3", "1", "2"}));
    EXPECT_EQ(attributes(html, levels, "g", "data-series"),
              (std::vector<std::string>{"Alphabet", "Kana", "Other keys"}));
    EXPECT_EQ(attributes(html, levels, "circle", "data-mark"), (std::vector<std::string>{"failed-time"}));
    // The three challenges of the first day stand side by side within it, the fourth a day on.
    const auto x = attributes(html, levels, "circle", "data-x");
    ASSERT_EQ(x.size(), 4u);
    const double day = std::floor(std::stod(x[0]));
    EXPECT_LT(std::stod(x[0]), std::stod(x[1]));
    EXPECT_EQ(std::floor(std::stod(x[1])), day);
    EXPECT_EQ(std::floor(std::stod(x[3])), day);      // other keys, the same day
    EXPECT_EQ(std::floor(std::stod(x[2])), day + 1);  // kana, the next day
    EXPECT_NE(html.find(">2026-12-20</text>"), std::string::npos);
    EXPECT_NE(html.find(">12-21</text>"), std::string::npos);
    // Seconds and wrong answers against their limits, dashed.
    EXPECT_EQ(attributes(html, "id=\"learner-2-seconds\"", "circle", "data-y"),
              (std::vector<std::string>{"30", "40", "12", "200"}));
    EXPECT_EQ(attributes(html, "id=\"learner-2-wrong\"", "circle", "data-y"),
              (std::vector<std::string>{"1", "1", "0", "2"}));
    const std::string seconds = html.substr(html.find("id=\"learner-2-seconds\""));
    EXPECT_NE(seconds.find("<g class=\"limit\" data-series=\"Time limit\"><polyline"), std::string::npos);
    EXPECT_NE(seconds.find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(html.find(">T</text>"), std::string::npos);
    EXPECT_NE(html.find("2026-12-21 16:10 Kana level 1 not passed (on time): 200 seconds / 150"),
              std::string::npos);
    // The class overview links every learner's part; a learner without challenges has no charts.
    EXPECT_NE(html.find("<a href=\"#learner-1\">hanako</a>"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"#learner-2\">taro</a>"), std::string::npos);
    EXPECT_EQ(html.find("id=\"learner-1-levels\""), std::string::npos);
    EXPECT_NE(html.find("id=\"learner-1-keyboard\""), std::string::npos);
    EXPECT_NE(html.find("@media print{"), std::string::npos);
    // Nothing is fetched from anywhere.
    EXPECT_EQ(html.find("http"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
}

TEST_F(ReportOnFixture, HeatMapAndKeyTableTellMissesConfusionsAndTimes) {
    const std::string svg = report::keyboardHeatMap(all[1].digest.keys(), "k");
    const auto codes = attributes(svg, "<svg", "g", "data-code");
    const auto wrong = attributes(svg, "<svg", "g", "data-wrong");
    ASSERT_EQ(codes.size(), wrong.size());
    std::map<std::string, std::string> byCode;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        byCode[codes[i]] = wrong[i];
    }
    EXPECT_EQ(byCode[std::to_string(0x26)], "2");
    EXPECT_EQ(byCode[std::to_string(0x1D)], "2");  // a and ﾁ are on the same key
    EXPECT_EQ(byCode[std::to_string(0x1E)], "0");
    EXPECT_NE(svg.find("fill=\"#b2182b\""), std::string::npos);
    EXPECT_NE(
        svg.find("<title>;: 2 wrong answers; ;: 2 wrong answers, pressed instead k (1), l (1), median time "
                 "to the right key 2 s</title>"),
        std::string::npos)
        << svg;

    // A key missed and never answered right keeps its place and never shows 0 seconds; a drill's
    // answers count with the rest.
    report::LearnerDigest digest;
    digest.add(report_fixture::challenge(KIND_DRILL, 0, learners::Outcome::PASS, 1'797'750'000,
                                         {{"x", {{"c", 0x2B}}, 0}}, 0, 4));
    learners::ChallengeRecord record =
        report_fixture::challenge(KIND_ALPHABET, 1, learners::Outcome::ABORT, 1'797'750'605,
                                  {{"x", {{"z", 0x29}}, 0}, {"z", {{"x", 0x2A}, {"z", 0x29}}, 3}}, 0, 9);
    digest.add(record);
    digest.finish();
    const auto keys = digest.keys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].expected, "x");
    EXPECT_EQ(keys[0].wrongAnswers, 2);  // z in the challenge, c in the drill
    EXPECT_EQ(keys[0].code, 0x2A);       // known from the press on the other question
    EXPECT_FALSE(keys[0].medianSeconds());
    const std::string map = report::keyboardHeatMap(keys, "n");
    EXPECT_NE(map.find("x: 2 wrong answers, pressed instead c (1), z (1), median time to the right key never "
                       "answered right"),
              std::string::npos);
    EXPECT_EQ(map.find("right key 0 s"), std::string::npos);
}

TEST(ReportConfidence, WeakestKeysComeFirstWithTheirFiguresAndShowOnTheKeyboard) {
    // f is missed at first and slow in three challenges, j right at once and fast; k is asked once.
    report::LearnerDigest digest;
    for (int n = 0; n < 3; ++n) {
        digest.add(report_fixture::challenge(
            KIND_ALPHABET, 1, learners::Outcome::FAIL, 1'797'750'000 + n * 600,
            {{"f", {{"g", 0x21}, {"f", 0x20}}, 5}, {"j", {{"j", 0x23}}, 1}, {"k", {{"k", 0x24}}, 1}}, 0, 9));
    }
    digest.add(report_fixture::challenge(KIND_ALPHABET, 2, learners::Outcome::PASS, 1'797'760'000,
                                         {{"l", {{"l", 0x25}}, 1}}, 0, 9));
    digest.finish();
    const std::string table = report::weakestKeysTable(digest.confidence());
    const std::size_t f = table.find("<td>f</td>");
    const std::size_t j = table.find("<td>j</td>");
    ASSERT_NE(f, std::string::npos) << table;
    ASSERT_NE(j, std::string::npos) << table;
    EXPECT_LT(f, j);
    // Never right at once, 5 s: sure 0 %; j: 100 %, 1 s; l (one answer) not yet counted.
    EXPECT_NE(table.find("<td>f</td><td class=\"n\">0%</td><td class=\"n\">0%</td><td class=\"n\">5 s</td>"
                         "<td class=\"n\">3</td>"),
              std::string::npos)
        << table;
    EXPECT_NE(
        table.find("<td>j</td><td class=\"n\">100%</td><td class=\"n\">100%</td><td class=\"n\">1 s</td>"),
        std::string::npos)
        << table;
    EXPECT_EQ(table.find("<td>l</td>"), std::string::npos);

    const std::string map = report::confidenceHeatMap(digest.keys(), digest.confidence(), "c");
    EXPECT_NE(map.find("data-code=\"32\" data-confidence=\"0\""), std::string::npos) << map;
    EXPECT_NE(map.find("data-code=\"35\" data-confidence=\"100\""), std::string::npos);
    EXPECT_EQ(map.find("data-code=\"37\" data-confidence"), std::string::npos);
    EXPECT_TRUE(report::weakestKeysTable(learners::KeyConfidenceTally{}).starts_with("<p>"));
}

TEST_F(ReportOnFixture, CsvHasOneRowPerChallengeWithAByteOrderMark) {
    const std::string csv = report::csvReport(all);
    EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFlearner,time,kind,level,level_after,question_file,"));
    const auto rows = report_fixture::csvRows(csv);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1], "taro,2026-12-20T16:10:05+09:00,alphabet,1,2,RAVIKa01.MON,2,3,1,66,30,150,6,pass,,");
    EXPECT_EQ(rows[4], "taro,2026-12-21T16:10:05+09:00,kana,1,1,RAVIKk01.MON,2,4,2,50,200,150,6,fail,time,");
    struct Field {
        const char* text;
        const char* written;
    };
    for (const Field& f :
         {Field{"plain", "plain"}, Field{"a,b", "\"a,b\""}, Field{"say \"hi\"", "\"say \"\"hi\"\"\""},
          Field{"=1+1", "'=1+1"}, Field{"-2", "'-2"}, Field{"たろう", "たろう"}}) {
        EXPECT_EQ(report::csvField(f.text), f.written) << f.text;
    }
}

TEST_F(ReportOnFixture, SinceAndUntilCountOnlyTheirDays) {
    const auto secondDay = report::loadAll(directory.path(), report::DateRange{"2026-12-21", std::nullopt});
    EXPECT_EQ(secondDay[1].digest.challenges(), 1);
    const auto firstDay = report::loadAll(directory.path(), report::DateRange{std::nullopt, "2026-12-20"});
    EXPECT_EQ(firstDay[1].digest.challenges(), 3);
    EXPECT_EQ(firstDay[1].digest.keys(KIND_KANA).size(), 0u);
    EXPECT_TRUE(report::isDate("2026-12-20"));
    EXPECT_FALSE(report::isDate("2026-13-01"));
    EXPECT_FALSE(report::isDate("20261220"));
}

TEST(KeyboardLayout, EveryKeyOfTheKeyboardHasOnePlaceAndNoneOverlap) {
    std::set<int> placed;
    const auto places = report::pc98KeyPlaces();
    for (const auto& place : places) {
        EXPECT_TRUE(placed.insert(place.keyCode).second) << "twice: " << int{place.keyCode};
        EXPECT_LE(place.x + place.width, report::KEYBOARD_WIDTH);
        EXPECT_LE(place.y + 1, report::KEYBOARD_HEIGHT);
    }
    for (const auto& key : platform::pc98::allKeys()) {
        EXPECT_TRUE(placed.count(key.keyCode)) << key.label;
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            const auto& a = places[i];
            const auto& b = places[j];
            const bool apart = a.y != b.y || a.x + a.width <= b.x || b.x + b.width <= a.x;
            EXPECT_TRUE(apart) << int{a.keyCode} << " and " << int{b.keyCode};
        }
    }
}

TEST(SvgChart, TextIsEscapedAndLongSeriesDrawOnlyTheirLine) {
    EXPECT_EQ(report::escapeXml("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
    report::ChartAxes axes;
    axes.title = "t<1>";
    report::ChartSeries series{"s&s", "#000", {}};
    for (int i = 0; i < 1000; ++i) {
        series.points.push_back({static_cast<double>(i), static_cast<double>(i % 7), "p"});
    }
    const std::string svg = report::lineChart(axes, {series}, "c");
    EXPECT_NE(svg.find("<title id=\"c-title\">t&lt;1&gt;</title>"), std::string::npos);
    EXPECT_NE(svg.find("data-series=\"s&amp;s\""), std::string::npos);
    EXPECT_EQ(svg.find("<circle"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
}

TEST(SvgChart, TheLegendStandsAboveEveryPointItCouldHide) {
    // A learner who always plays at the top of the scale (level 1 of 1, a rate of 100) has every
    // point on the chart's top line, where the legend used to be drawn over them.
    report::ChartAxes axes;
    axes.yMin = 0;
    axes.yMax = 1;
    report::ChartSeries first{"アルファベット", "#000", {{0, 1, "a"}, {1, 1, "b"}, {2, 1, "c"}}};
    report::ChartSeries second{"カナ", "#111", {{0, 1, "d"}}};
    const std::string svg = report::lineChart(axes, {first, second}, "c");
    const auto legendTops = attributes(svg, "<svg", "rect", "y");
    const auto legendHeights = attributes(svg, "<svg", "rect", "height");
    const auto pointCentres = attributes(svg, "<svg", "circle", "cy");
    const auto pointRadii = attributes(svg, "<svg", "circle", "r");
    ASSERT_EQ(legendTops.size(), 2u);
    ASSERT_EQ(pointCentres.size(), 4u);
    const double pointsTop = std::stod(pointCentres[0]) - std::stod(pointRadii[0]);
    for (std::size_t i = 0; i < legendTops.size(); ++i) {
        // The legend's text stands on the same line as its colour box.
        EXPECT_LT(std::stod(legendTops[i]) + std::stod(legendHeights[i]), pointsTop) << i;
    }
}

}  // namespace

// Each keyboard's heat map draws that keyboard: every one of its keys once, in a place of its
// own, labelled as its key top; no key of another keyboard.
TEST(KeyboardPlaces, EachKeyboardIsDrawnWithEveryKeyOnceAndNoOther) {
    for (const auto kind :
         {platform::KeyboardKind::PC98, platform::KeyboardKind::JIS, platform::KeyboardKind::US}) {
        const platform::KeyboardLayout& layout = platform::keyboardLayout(kind);
        const auto places = report::keyPlaces(kind);
        std::set<std::uint8_t> placed;
        for (std::size_t i = 0; i < places.size(); ++i) {
            const auto& a = places[i];
            EXPECT_TRUE(layout.hasKey(a.keyCode))
                << layout.name() << ": " << int(a.keyCode) << " is not its key";
            EXPECT_TRUE(placed.insert(a.keyCode).second)
                << layout.name() << ": " << int(a.keyCode) << " twice";
            EXPECT_LE(a.x + a.width, report::KEYBOARD_WIDTH) << layout.name() << ": " << int(a.keyCode);
            EXPECT_LE(a.y + 1, report::KEYBOARD_HEIGHT) << layout.name() << ": " << int(a.keyCode);
            for (std::size_t j = 0; j < i; ++j) {
                const auto& b = places[j];
                const bool overlap =
                    a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + 1 && b.y < a.y + 1;
                EXPECT_FALSE(overlap)
                    << layout.name() << ": " << int(a.keyCode) << " over " << int(b.keyCode);
            }
        }
        for (const auto& key : layout.allKeys()) {
            EXPECT_TRUE(placed.contains(key.keyCode))
                << layout.name() << ": " << key.label << " is not drawn";
        }
        const std::string svg = report::keyboardHeatMap({}, "k", kind);
        EXPECT_EQ(attributes(svg, "<svg", "g", "data-code").size(), places.size()) << layout.name();
    }
    EXPECT_NE(report::keyboardHeatMap({}, "k", platform::KeyboardKind::JIS)
                  .find("<title>End: 0 wrong answers</title>"),
              std::string::npos);
}

TEST(WordResults, TheLatestTypingIsTheLatestInTimeAndOddRecordsCountWhatTheyTell) {
    using learners::Outcome;
    auto records = report_fixture::yukiWords();
    report::WordResults inOrder;
    report::WordResults reversed;
    for (const auto& record : records) {
        inOrder.add(record);
    }
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        reversed.add(*it);
    }
    const auto latestOf = [](const report::WordResults& results, const std::string& shown) {
        for (const auto& word : results.words()) {
            if (word.shown == shown) {
                return std::pair{word.latestSecondsPerKana, word.latestWrongKeys};
            }
        }
        return std::pair{-1.0, -1};
    };
    // かさ was last typed on the second day, in 0.5 seconds per kana without a wrong key.
    EXPECT_EQ(latestOf(inOrder, "かさ"), (std::pair{0.5, 0}));
    EXPECT_EQ(latestOf(reversed, "かさ"), (std::pair{0.5, 0}));

    // A record with more words than details, a word without its text, and a key challenge: only
    // the words with details and a text count.
    learners::ChallengeRecord odd = report_fixture::wordsChallenge(
        1, Outcome::PASS, records.back().time + 60, 30,
        {{"", "ア", {{"a", 0x1D}}, {{"q", 0x10}}, 1, 1.0}, {"いぬ", "イヌ", {}, {}, 2, 1.0}});
    odd.items.push_back({"そら", {{"s", 0x1E}}, 4});
    report::WordResults oddOnly;
    oddOnly.add(odd);
    oddOnly.add(report_fixture::taroHistory().front());
    const auto words = oddOnly.words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words.front().shown, "いぬ");
    EXPECT_TRUE(oddOnly.wrongByCode().empty());
    // The SHIFT code of f1 is counted on f1 itself.
    learners::ChallengeRecord shifted = report_fixture::wordsChallenge(
        1, Outcome::PASS, 0, 30, {{"ね", "ネ", {}, {{"f1", platform::pc98::KEY_SHIFT_F1}}, 1, 1.0}});
    report::WordResults shiftedOnly;
    shiftedOnly.add(shifted);
    ASSERT_EQ(shiftedOnly.wrongByCode().size(), 1u);
    EXPECT_EQ(shiftedOnly.wrongByCode().begin()->first, 0x62);
}

// Histories are appended in time order, but two programs that shared a folder, or a history put
// together by hand, may not be: the points still come out in time order, equal times as added.
TEST(ReportDigest, PutsRecordsAddedOutOfOrderInTimeOrder) {
    report::LearnerDigest digest;
    const std::vector<std::pair<std::int64_t, int>> added = {
        {1'797'760'000, 3}, {1'797'750'000, 1}, {1'797'770'000, 4}, {1'797'750'000, 2}};
    for (const auto& [time, level] : added) {
        digest.add(report_fixture::challenge(KIND_ALPHABET, level, learners::Outcome::PASS, time,
                                             {{"f", {{"f", 0x20}}, 1}}, 0, 9));
    }
    digest.finish();
    std::vector<int> levels;
    for (const auto& point : digest.points()) {
        levels.push_back(point.level);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4}));
}
