/*
 * Builds the progress report as one HTML string, each helper returning a finished fragment that
 * htmlReport() joins in page order. The class overview comes first, its rows linking to learner
 * sections by position in the list, so the table and the sections must walk that list in the same
 * order. Within a section the learner's digest feeds everything: its points give the charts and
 * the recent challenges, its keys the missed-key map and table, its confidence tally the weakest
 * keys. The two heat maps first gather figures per key code and leave the drawing to heatMapSvg().
 * Text from translations or learner data is escaped where it enters the markup, by cell() or by
 * escapeXml().
 */
#include "programs/report/html_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/pc98_keyboard.h"
#include "platform/translation.h"
#include "programs/report/html_parts.h"
#include "programs/report/keyboard_layout.h"
#include "programs/report/report_texts.h"
#include "programs/report/svg_chart.h"
#include "programs/report/words_section.h"

namespace report {

namespace {

// The class names here have to match those the functions below write, such as "attention", which
// is set both on a row (tinted) and on its cell (bold). The print rules start each learner's
// section on a new page, keep tables and figures whole where possible and repeat table heads after
// a page break.
constexpr const char* STYLE =
    R"(body{font-family:sans-serif;margin:2em;max-width:60em;color:#111;background:#fff}
table{border-collapse:collapse;margin:1em 0}th,td{border:1px solid #888;padding:.25em .6em;text-align:left}
td.n{text-align:right}th{white-space:nowrap}svg.chart,svg.keyboard{width:100%;height:auto;max-width:52em;display:block;margin:.5em 0}
section.learner{border-top:3px solid #333;margin-top:2em}ol.next{font-size:1.2em;background:#ffe;padding:.5em 2em}
tr.attention td{background:#fde0dd}td.attention{font-weight:bold}p.legend{font-size:.9em;color:#333}
@media print{body{margin:0;max-width:none}section.learner{break-before:page;border-top:none;margin-top:0}
h1,h2,h3{break-after:avoid}table,svg,figure,tr{break-inside:avoid}thead{display:table-header-group}
a{color:inherit;text-decoration:none}}
)";

// Gives the date of the last practice in the learner's own time zone, followed by the whole days
// since then.
std::string lastPracticeText(const LearnerProgress& learner, std::int64_t now) {
    const auto last = learner.digest.lastPractice();
    if (!last) {
        return tr("never");
    }
    const auto& points = learner.digest.points();
    // The digest's time carries no UTC offset, so the point with that time is looked up to get
    // one, from the back because the latest is wanted. The result is dereferenced unchecked:
    // lastPractice() must be the time of one of the points.
    const auto it =
        std::find_if(points.rbegin(), points.rend(), [&](const auto& p) { return p.time == *last; });
    // Integer division drops the started day: 200000 seconds are 2 days, and anything under 86400
    // is 0.
    const int days = static_cast<int>((now - *last) / 86400);
    return localDate(*last, it->utcOffsetMinutes) + " (" + format(tr("%d days ago"), days) + ")";
}

// Writes one row per learner, with a level column for each kind found in the class.
std::string overviewTable(const std::vector<LearnerProgress>& all, std::int64_t now, const StuckRule& rule) {
    std::string html =
        "<section class=\"overview\" id=\"overview\">\n<h2>" + escapeXml(tr("Class overview")) +
        "</h2>\n<p class=\"legend\">" +
        escapeXml(cli::fillIn(tr("Attention: the same level not passed %s times in a row, or no "
                                 "practice for %s days."),
                              {std::to_string(rule.failsInARow), std::to_string(rule.daysAway)})) +
        "</p>\n<table class=\"summary\"><thead><tr>" + heading(tr("Learner"));
    // The same list drives the head and every row, which keeps the level columns aligned under
    // their titles.
    const auto kinds = kindsOf(all);
    for (const ChallengeKind kind : kinds) {
        html += heading(kindTitle(kind));
    }
    html += heading(tr("Challenges")) + heading(tr("Last practice")) + heading(tr("Trend")) +
            heading(tr("Attention")) + heading(tr("Practise next")) + "</tr></thead><tbody>";
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& learner = all[i];
        const Attention attention = attentionFor(learner, now, rule);
        // The link target is the one-based position in the list and must equal the section id
        // htmlReport() builds: the first learner is "learner-1" in both.
        html += std::string("<tr") + (attention.needed() ? " class=\"attention\"" : "") +
                "><td><a href=\"#learner-" + std::to_string(i + 1) + "\">" +
                escapeXml(learnerTitle(learner)) + "</a></td>";
        for (const ChallengeKind kind : kinds) {
            // The level array is indexed by the kind's enumerator value, not by its column in this
            // table.
            html += cell(std::to_string(learner.levels[static_cast<std::size_t>(kind)]), true);
        }
        html += cell(std::to_string(learner.digest.challenges()), true) +
                cell(lastPracticeText(learner, now)) + cell(trendTitle(trendOf(learner.digest)));
        // Written by hand because cell() takes no class; the text therefore has to be escaped
        // here.
        html += attention.needed()
                    ? "<td class=\"attention\">" + escapeXml(attentionText(attention)) + "</td>"
                    : cell("");
        // Only the first suggestion fits the overview; the learner's own section lists them all.
        html += cell(learner.next.empty() ? "-" : suggestionText(learner.next.front())) + "</tr>";
    }
    return html + "</tbody></table>\n</section>\n";
}

// Draws three charts over one shared day axis: the levels per kind, the seconds and the wrong
// answers. The id prefixes each chart's own id, so that they stay distinct on a page with several
// learners.
std::string charts(const LearnerProgress& learner, const std::string& id) {
    const auto& points = learner.digest.points();
    if (points.empty()) {
        return "<p>" + escapeXml(tr("No challenges yet.")) + "</p>\n";
    }
    // axis.x runs parallel to points, so the loops below go by index and skip entries instead of
    // filtering the points first.
    const DayAxis axis = dayAxis(points);
    std::string html =
        "<p class=\"legend\">" +
        escapeXml(tr("A ring marks a challenge not passed, with T when the time limit failed it and "
                     "E when the error limit did; a hollow dot a challenge stopped before its end.")) +
        "</p>\n";
    ChartAxes levels;
    levels.title = tr("Level reached per kind");
    levels.description =
        tr("For each kind, the level its next challenge starts at after each challenge, by date.");
    levels.xLabel = tr("Date");
    levels.yLabel = tr("Level");
    levels.yMin = 0;
    levels.xTicks = axis.ticks;
    levels.xRange = std::pair{axis.first, axis.last};
    std::vector<ChartSeries> byKind;
    // One series per kind this learner has. Entries that are not challenges are kept here, unlike
    // in the limit charts below.
    for (const ChallengeKind kind : kindsOf(learner)) {
        ChartSeries series{kindTitle(kind), kindColour(kind), {}};
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].kind == kind) {
                series.points.push_back({axis.x[i], static_cast<double>(points[i].levelReached),
                                         pointLabel(points[i]), markOf(points[i])});
            }
        }
        thin(series);
        byKind.push_back(std::move(series));
    }
    html += "<figure>\n<h3>" + escapeXml(levels.title) + "</h3>\n" +
            lineChart(levels, byKind, id + "-levels") + "</figure>\n";

    // Seconds against the time limit, wrong answers against the error limit, every kind together.
    const auto limitChart = [&](const char* title, const char* description, const char* yLabel, bool seconds,
                                const std::string& chartId) {
        // Starting from a copy of the level chart's axes keeps the dates, the range and the zero
        // baseline the same, so the charts can be compared day by day.
        ChartAxes axes = levels;
        axes.title = title;
        axes.description = description;
        axes.yLabel = yLabel;
        axes.yMax = seconds ? 10 : 1;
        ChartSeries values{yLabel, seconds ? "#cc79a7" : "#0072b2", {}};
        ChartSeries limit{seconds ? tr("Time limit") : tr("Error limit"), "#555", {}, true};
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto& p = points[i];
            // Entries that are not challenges are left out of both series, so the values and the
            // limits keep the same x positions.
            if (!p.isChallenge()) {
                continue;
            }
            values.points.push_back(
                {axis.x[i], static_cast<double>(seconds ? p.seconds : p.wrong), pointLabel(p), markOf(p)});
            // The limit points have no label and no mark of their own; the tooltip and the outcome
            // belong to the value at the same x.
            limit.points.push_back(
                {axis.x[i], static_cast<double>(seconds ? p.timeLimit : p.errorLimit), {}});
        }
        thin(values);
        thin(limit);
        return "<figure>\n<h3>" + escapeXml(axes.title) + "</h3>\n" +
               lineChart(axes, {values, limit}, chartId) + "</figure>\n";
    };
    html +=
        limitChart(tr("Seconds per challenge and the time limit"),
                   tr("The seconds each challenge took, by date, with the time limit of its level dashed."),
                   tr("Seconds"), true, id + "-seconds");
    html += limitChart(
        tr("Wrong answers per challenge and the error limit"),
        tr("The wrong answers of each challenge, by date, with the error limit of its level dashed."),
        tr("Wrong answers"), false, id + "-wrong");
    return html;
}

// Joins the keys pressed instead into plain text such as "A (3), B (1)". The result is empty when
// there were none, which keyboardHeatMap() tests for, and it is not escaped.
std::string confusionText(const KeyTeaching& key) {
    std::string text;
    for (const auto& [name, count] : key.confusions()) {
        text += (text.empty() ? "" : ", ") + name + " (" + std::to_string(count) + ")";
    }
    return text;
}

// A key without a median is one that was never answered right, so words take the place of a
// number.
std::string medianText(const KeyTeaching& key) {
    const auto median = key.medianSeconds();
    return median ? format(tr("%d s"), *median) : std::string(tr("never answered right"));
}

// Shows at most the first 12 keys in the order given; nothing is sorted here, so the caller's
// order decides which keys appear.
std::string keysTable(const std::vector<KeyTeaching>& keys) {
    if (keys.empty()) {
        return "<p>" + escapeXml(tr("No questions answered yet.")) + "</p>\n";
    }
    std::string html = "<table class=\"keys\"><thead><tr>" + heading(tr("Key asked for")) +
                       heading(tr("Asked")) + heading(tr("Wrong answers")) + heading(tr("Pressed instead")) +
                       heading(tr("Median time to the right key")) + "</tr></thead><tbody>";
    for (std::size_t i = 0; i < keys.size() && i < 12; ++i) {
        const auto& key = keys[i];
        // The median is set to the right only when it is a number; the words medianText() gives
        // otherwise stand on the left like other text.
        html += "<tr>" + cell(key.expected) + cell(std::to_string(key.asked), true) +
                cell(std::to_string(key.wrongAnswers), true) + cell(confusionText(key)) +
                cell(medianText(key), key.medianSeconds().has_value()) + "</tr>";
    }
    return html + "</tbody></table>\n";
}

// Lists the last 20 entries in the digest's order. With no entries it returns an empty string, so
// not even the heading appears.
std::string recentTable(const ChallengePoints& points) {
    constexpr std::size_t RECENT = 20;
    if (points.empty()) {
        return {};
    }
    std::string html =
        "<h3>" + escapeXml(tr("Recent challenges")) + "</h3>\n<table class=\"recent\"><thead><tr>";
    for (const char* title :
         {tr("Date"), tr("Kind"), tr("Level"), tr("Question file"), tr("Asked"), tr("Wrong answers"),
          tr("Correct rate (%)"), tr("Seconds"), tr("Limits"), tr("Result")}) {
        html += heading(title);
    }
    html += "</tr></thead><tbody>";
    // With 45 points the loop runs from 25 to 44. The size is compared before subtracting because
    // the unsigned difference would wrap round for fewer than 20 points.
    for (std::size_t i = points.size() > RECENT ? points.size() - RECENT : 0; i < points.size(); ++i) {
        const auto& r = points[i];
        // A fail also names the limit that was missed, and a level set by hand or otherwise shows
        // the change, such as "(3 → 5)".
        std::string result = outcomeTitle(r.outcome);
        if (r.outcome == learners::Outcome::FAIL) {
            result += std::string(" (") + tr("on") + " " + failedByTitle(r.failedBy) + ")";
        } else if (r.outcome == learners::Outcome::LEVEL_SET) {
            result += " (" + std::to_string(r.levelBefore) + " → " + std::to_string(r.level) + ")";
        }
        // The limits cell gives the error limit first, then the time limit.
        html += "<tr>" + cell(shortTime(r.time, r.utcOffsetMinutes)) + cell(kindTitle(r.kind)) +
                cell(std::to_string(r.level), true) + cell(r.questionFile) +
                cell(std::to_string(r.asked), true) + cell(std::to_string(r.wrong), true) +
                cell(std::to_string(r.rate), true) + cell(std::to_string(r.seconds), true) +
                cell(std::to_string(r.errorLimit) + " / " + std::to_string(r.timeLimit)) + cell(result) +
                "</tr>";
    }
    return html + "</tbody></table>\n";
}

}  // namespace

namespace {

std::string percent(double share) {
    return std::to_string(static_cast<int>(share * 100 + 0.5)) + "%";
}

/// Keys whose confidence counts, the least sure first.
std::vector<learners::KeyConfidence> keysByConfidence(const learners::KeyConfidenceTally& tally) {
    // Nothing is sorted here: the order is the one tally.result() delivers, and leaving out keys
    // with too few samples does not disturb it.
    std::vector<learners::KeyConfidence> known;
    for (auto& key : tally.result()) {
        if (key.enoughSamples()) {
            known.push_back(std::move(key));
        }
    }
    return known;
}

}  // namespace

std::string keyboardHeatMap(const std::vector<KeyTeaching>& keys, std::string_view id,
                            platform::KeyboardKind keyboard) {
    // Per key of the keyboard: the wrong answers of the questions it answers, and what a teacher
    // learns of them.
    std::map<int, int> wrongByCode;
    // Filled in step with wrongByCode, so each code that has a count also has its text when the
    // tooltip is made.
    std::map<int, std::string> detail;
    for (const auto& key : keys) {
        // A question without a key code has no place on the drawing and is left out; keysTable()
        // can still list it.
        if (!key.code) {
            continue;
        }
        // Several questions can share one key, so their counts add up: 3 wrong for one and 2 for
        // another colour the key by 5, while the tooltip still tells them apart.
        wrongByCode[*key.code] += key.wrongAnswers;
        std::string& about = detail[*key.code];
        about += "; " + key.expected + ": " + format(tr("%d wrong answers"), key.wrongAnswers);
        if (const std::string instead = confusionText(key); !instead.empty()) {
            about += ", " + std::string(tr("pressed instead")) + " " + instead;
        }
        about += ", " + std::string(tr("median time to the right key")) + " " + medianText(key);
    }
    // The tooltip opens with the key's total, then the text per question, whose parts each begin
    // with "; " so that they can follow it directly.
    const auto byCode = countHeats(
        wrongByCode, "data-wrong",
        [&](int code, int count) { return ": " + format(tr("%d wrong answers"), count) + detail[code]; },
        keyboard);
    const char* title = byKeyboard(keyboard, tr("Keys most often missed on the PC-9801 keyboard"),
                                   tr("Keys most often missed on the Japanese keyboard"),
                                   tr("Keys most often missed on the US keyboard"));
    return heatMapSvg(byCode, title, id, keyboard);
}

// Takes the key code from the digest's keys and the figures from the tally, matched by the
// expected answer. Keys without a code or with too few samples get no heat.
std::string confidenceHeatMap(const std::vector<KeyTeaching>& keys, const learners::KeyConfidenceTally& tally,
                              std::string_view id, platform::KeyboardKind keyboard) {
    std::map<int, KeyHeat> byCode;
    for (const auto& key : keys) {
        const learners::KeyConfidence figures = tally.of(key.expected);
        if (!key.code || !figures.enoughSamples()) {
            continue;
        }
        // A key that answers several questions shows the least sure of them.
        KeyHeat heat{
            1.0 - figures.confidence, percent(figures.confidence),
            ": " + cli::fillIn(tr("%s sure"), {percent(figures.confidence)}) + "; " + key.expected + ": " +
                cli::fillIn(tr("%s right at once"), {percent(figures.accuracy)}) + ", " +
                format(tr("median %d s"), static_cast<int>(figures.medianSeconds)) + ", " +
                format(tr("%d answers"), figures.samples),
            " data-confidence=\"" + std::to_string(static_cast<int>(figures.confidence * 100 + 0.5)) + "\""};
        // A larger share means less confidence. With confidences 0.9 and then 0.6 on one key, the
        // shares are 0.1 and 0.4, so the second replaces the first whole, with its number and
        // tooltip; on a tie the first stays.
        const auto known = byCode.find(*key.code);
        if (known == byCode.end() || known->second.share < heat.share) {
            byCode[*key.code] = heat;
        }
    }
    return heatMapSvg(byCode, tr("How sure the learner is of each key (the practice drill's figures)"), id,
                      keyboard);
}

// Shows up to eight keys that have enough samples, or a sentence saying that there are none yet.
std::string weakestKeysTable(const learners::KeyConfidenceTally& tally) {
    constexpr std::size_t SHOWN = 8;
    const auto known = keysByConfidence(tally);
    if (known.empty()) {
        return "<p>" +
               escapeXml(tr("No key has been answered often enough yet to tell how sure the learner is.")) +
               "</p>\n";
    }
    std::string html = "<table class=\"weakest\"><thead><tr>" + heading(tr("Key asked for")) +
                       heading(tr("Sure")) + heading(tr("Right at once")) +
                       heading(tr("Median time to the right key")) + heading(tr("Answers")) +
                       "</tr></thead><tbody>";
    for (std::size_t i = 0; i < known.size() && i < SHOWN; ++i) {
        const auto& key = known[i];
        // Percentages are rounded, but the cast cuts any fraction off the median seconds.
        html += "<tr>" + cell(key.key) + cell(percent(key.confidence), true) +
                cell(percent(key.accuracy), true) +
                cell(format(tr("%d s"), static_cast<int>(key.medianSeconds)), true) +
                cell(std::to_string(key.samples), true) + "</tr>";
    }
    return html + "</tbody></table>\n";
}

// Puts the page together. madeAt serves both as the date in the heading and as "now" for the
// overview, so the days since the last practice are counted from the same moment.
std::string htmlReport(const std::vector<LearnerProgress>& all, std::int64_t madeAt, const StuckRule& rule,
                       platform::KeyboardKind keyboard) {
    // The page's language code is itself a translated text, so it follows the language of the
    // words around it.
    std::string html = std::string("<!DOCTYPE html>\n<html lang=\"") + tr("en") +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
                       "content=\"width=device-width, initial-scale=1\">\n<title>" +
                       escapeXml(tr("RAVIK progress report")) + "</title>\n<style>" + STYLE +
                       "</style>\n</head>\n<body>\n<h1>" + escapeXml(tr("RAVIK progress report")) +
                       "</h1>\n<p>" + escapeXml(tr("Made")) + " " +
                       escapeXml(shortTime(madeAt, learners::localUtcOffsetMinutes(madeAt))) + "</p>\n";
    html += overviewTable(all, madeAt, rule);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& learner = all[i];
        // Also the prefix of the ids of this learner's charts and heat maps, such as
        // "learner-1-keyboard"; it has to stay unique on the page.
        const std::string id = "learner-" + std::to_string(i + 1);
        html += "<section class=\"learner\" id=\"" + id + "\">\n<h2>" + escapeXml(learnerTitle(learner)) +
                "</h2>\n";
        html += "<h3>" + escapeXml(tr("Practise next")) + "</h3>\n<ol class=\"next\">";
        for (const auto& next : learner.next) {
            html += "<li>" + escapeXml(suggestionText(next)) + "</li>";
        }
        if (learner.next.empty()) {
            html +=
                "<li>" + escapeXml(tr("The data folder has no lessons for this learner's levels.")) + "</li>";
        }
        html += "</ol>\n";
        html += charts(learner, id);
        // Fetched once and shared by both heat maps and the table, so they speak of the same keys.
        const auto keys = learner.digest.keys();
        html += "<h3>" + escapeXml(tr("Keys most often missed")) + "</h3>\n" +
                keyboardHeatMap(keys, id + "-keyboard", keyboard) + keysTable(keys);
        html += "<h3>" + escapeXml(tr("The weakest keys")) + "</h3>\n";
        // Without a key that has enough samples the map would be uncoloured, so it is left out;
        // weakestKeysTable() then gives the reason in words.
        if (!keysByConfidence(learner.digest.confidence()).empty()) {
            html += confidenceHeatMap(keys, learner.digest.confidence(), id + "-confidence", keyboard);
        }
        html += weakestKeysTable(learner.digest.confidence());
        html += wordsSection(learner, id, keyboard);
        html += recentTable(learner.digest.points());
        if (learner.unreadable) {
            html += "<p class=\"warning\">" +
                    escapeXml(tr("The history could not be read to its end: it is not a regular file, or "
                                 "reading it failed.")) +
                    "</p>\n";
        }
        // A torn last line counts as one more unread line: 3 skipped lines and a torn tail are
        // reported as 4. This is separate from the warning above, and both can appear.
        if (learner.skippedLines > 0 || learner.tornTail) {
            html += "<p class=\"warning\">" +
                    escapeXml(format(tr("%d lines of the history could not be read."),
                                     learner.skippedLines + (learner.tornTail ? 1 : 0))) +
                    "</p>\n";
        }
        html += "<p class=\"back\"><a href=\"#overview\">" + escapeXml(tr("Back to the class overview")) +
                "</a></p>\n</section>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace report
