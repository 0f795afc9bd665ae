// What ravik-report makes of a fixture history: the levels and counts in the table, the missed
// keys and what to practise next, the charts' data points and the keyboard heat map.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "platform/pc98_keyboard.h"
#include "programs/report/html_report.h"
#include "programs/report/keyboard_layout.h"
#include "programs/report/report_model.h"
#include "programs/report/svg_chart.h"
#include "programs/report/text_report.h"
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

TEST_F(ReportOnFixture, LevelsCountsMissedKeysAndTheNextStep) {
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "hanako");
    EXPECT_EQ(all[1].name, "taro");
    const auto& taro = all[1];
    EXPECT_EQ(taro.levels[KIND_ALPHABET], 3);
    EXPECT_EQ(taro.levels[KIND_KANA], 1);
    EXPECT_EQ(taro.levels[KIND_OTHER], 2);
    EXPECT_EQ(taro.history.records.size(), 4u);
    EXPECT_EQ(taro.passed(), 3);
    // ; was missed twice (once in alphabet, once in kana), a and ﾁ once each.
    ASSERT_EQ(taro.missed.size(), 3u);
    EXPECT_EQ(taro.missed[0].expected, ";");
    EXPECT_EQ(taro.missed[0].wrongAnswers, 2);
    EXPECT_EQ(taro.missed[0].code, 0x26);
    EXPECT_EQ(taro.missed[1].expected, "a");
    EXPECT_EQ(taro.missed[1].code, 0x1D);
    // The kana challenge was failed last: that level again, with its missed keys.
    EXPECT_TRUE(taro.next.retry);
    EXPECT_EQ(taro.next.kind, KIND_KANA);
    EXPECT_EQ(taro.next.level, 1);
    EXPECT_EQ(taro.next.questionFile, "RAVIKk01.MON");
    EXPECT_EQ(taro.next.keys, (std::vector<std::string>{";", "ﾁ"}));
    // Nothing played: the kind with the lowest level, the first of equals.
    EXPECT_FALSE(all[0].next.retry);
    EXPECT_EQ(all[0].next.kind, KIND_ALPHABET);
    EXPECT_EQ(all[0].next.questionFile, "RAVIKa01.MON");
}

TEST_F(ReportOnFixture, TerminalTableHasOneLinedUpRowPerLearner) {
    // Counts on the right, words on the left; the line under the headings as wide as the widest row.
    const std::string lastChallenge = "2026-12-21 16:10 Kana 1 not passed 50% 200s";
    EXPECT_EQ(report::textReport(all),
              "Learner  Alphabet  Kana  Other keys  Words  Challenges  Passed  Last challenge" +
                  std::string(lastChallenge.size() - 14, ' ') + "  Practise next\n" + std::string(166, '-') +
                  "\nhanako          1     1           1      1           0       0  -" +
                  std::string(lastChallenge.size() - 1, ' ') + "  Alphabet level 1 (RAVIKa01.MON)\n" +
                  "taro            3     1           2      1           4       3  " + lastChallenge +
                  "  Kana level 1 (RAVIKk01.MON) again; keys to practise: ;, ﾁ\n");
    EXPECT_EQ(report::displayWidth("たろう"), 6u);
    EXPECT_EQ(report::displayWidth("ﾀﾛｳ a"), 5u);
}

TEST_F(ReportOnFixture, ChartsCarryEveryChallengeAsADataPoint) {
    const std::string html = report::htmlReport(all, 1'797'900'000);
    // Level per kind: the alphabet series has levels 1 and 2, the others one point each.
    const std::string levels = "id=\"learner-2-levels\"";
    EXPECT_EQ(attributes(html, levels, "circle", "data-y"), (std::vector<std::string>{"1", "2", "1", "1"}));
    EXPECT_EQ(attributes(html, levels, "g", "data-series"),
              (std::vector<std::string>{"Alphabet", "Kana", "Other keys", "Words"}));
    EXPECT_EQ(attributes(html, "id=\"learner-2-rate\"", "circle", "data-y"),
              (std::vector<std::string>{"66", "66", "100", "50"}));
    EXPECT_EQ(attributes(html, "id=\"learner-2-seconds\"", "circle", "data-y"),
              (std::vector<std::string>{"30", "40", "12", "200"}));
    EXPECT_EQ(attributes(html, "id=\"learner-2-seconds\"", "circle", "data-x"),
              (std::vector<std::string>{"1", "2", "3", "4"}));
    // Titles and labels for people and screen readers.
    EXPECT_NE(html.find("<title id=\"learner-2-levels-title\">Level per kind over time</title>"),
              std::string::npos);
    EXPECT_NE(html.find("2026-12-20 16:10 Alphabet level 1 passed"), std::string::npos);
    EXPECT_NE(html.find("<text class=\"x-last\""), std::string::npos);
    // A learner without challenges has no charts, but the keyboard.
    EXPECT_EQ(html.find("id=\"learner-1-levels\""), std::string::npos);
    EXPECT_NE(html.find("id=\"learner-1-keyboard\""), std::string::npos);
    // Nothing is fetched from anywhere.
    EXPECT_EQ(html.find("http"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("src="), std::string::npos);
}

TEST_F(ReportOnFixture, HeatMapColoursTheKeysThatWereAskedForAndMissed) {
    const std::string svg = report::keyboardHeatMap(all[1].missed, "k");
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
    // The most missed keys are the reddest.
    EXPECT_NE(svg.find("fill=\"#b2182b\""), std::string::npos);
    EXPECT_NE(svg.find("<title>;: 2 wrong answers</title>"), std::string::npos);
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

namespace {

TEST(ReportOfWords, AWordsWrongKeysCountForTheWordAndAFailedWordsLevelIsSuggestedAgain) {
    learners::ChallengeRecord words;
    words.kind = KIND_WORDS;
    words.level = 2;
    words.outcome = learners::Outcome::FAIL;
    words.time = 1'797'750'605;
    // Every key of a word is typed, right or wrong: only its wrong keys are misses.
    words.items = {{"学校", {{"g", 0x21}, {"q", 0x10}, {"a", 0x1D}, {"x", 0x2A}}, 4},
                   {"ねこ", {{"n", 0x2E}, {"e", 0x12}, {"k", 0x24}, {"o", 0x18}}, 2}};
    words.wordDetails = {{"ガッコウ", {{"q", 0x10}, {"x", 0x2A}}, 1.0}, {"ネコ", {}, 1.0}};
    learners::ChallengeRecord alphabet;
    alphabet.kind = KIND_ALPHABET;
    alphabet.outcome = learners::Outcome::PASS;
    alphabet.time = words.time - 60;
    alphabet.items = {{"a", {{"s", 0x1E}, {"a", 0x1D}}, 2}};

    report::LearnerProgress progress;
    progress.levels = {1, 2, 1, 1, 2};
    progress.history.records = {alphabet, words};
    const auto missed = report::missedKeys(progress.history.records);
    ASSERT_EQ(missed.size(), 2u);
    EXPECT_EQ(missed[0].expected, "学校");
    EXPECT_EQ(missed[0].wrongAnswers, 2);
    EXPECT_FALSE(missed[0].code);
    EXPECT_EQ(missed[1].expected, "a");

    const report::Suggestion next = report::suggestNext(progress);
    EXPECT_EQ(next.kind, KIND_WORDS);
    EXPECT_TRUE(next.retry);
    EXPECT_EQ(next.level, 2);
    EXPECT_EQ(next.questionFile, "RAVIKw02.MON");
    EXPECT_EQ(next.keys, (std::vector<std::string>{"学校"}));

    // The report shows the last words challenge word by word.
    progress.name = "taro";
    const std::string html = report::htmlReport({progress}, words.time + 60);
    EXPECT_NE(html.find("The last words challenge: 0 kana per minute"), std::string::npos);
    EXPECT_NE(html.find("<td>学校</td><td>ガッコウ</td><td>q x</td><td class=\"n\">1.0</td>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td>ねこ</td><td>ネコ</td><td>-</td>"), std::string::npos);
}

}  // namespace
