#include "programs/report/html_report.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/pc98_keyboard.h"
#include "platform/translation.h"
#include "programs/report/keyboard_layout.h"
#include "programs/report/report_texts.h"
#include "programs/report/svg_chart.h"

namespace report {

namespace {

/// One colour per kind, told apart also by people who do not see red and green apart.
const char* kindColour(ChallengeKind kind) {
    switch (kind) {
        case KIND_ALPHABET:
            return "#0072b2";
        case KIND_KANA:
            return "#d55e00";
        case KIND_OTHER:
            return "#009e73";
        case KIND_DRILL:
            return "#cc79a7";
        case KIND_WORDS:
            return "#e69f00";
    }
    return "#009e73";
}

constexpr const char* STYLE =
    R"(body{font-family:sans-serif;margin:2em;max-width:60em;color:#111;background:#fff}
table{border-collapse:collapse;margin:1em 0}th,td{border:1px solid #888;padding:.25em .6em;text-align:left}
td.n{text-align:right}svg.chart,svg.keyboard{width:100%;height:auto;max-width:52em;display:block;margin:.5em 0}
section.learner{border-top:3px solid #333;margin-top:2em}p.next{font-size:1.2em;background:#ffe;padding:.5em}
)";

std::string format(const char* pattern, int value) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string cell(const std::string& text, bool numeric = false) {
    return std::string(numeric ? "<td class=\"n\">" : "<td>") + escapeXml(text) + "</td>";
}

std::string summaryTable(const std::vector<LearnerProgress>& all) {
    std::string html = "<table class=\"summary\"><thead><tr><th>" + escapeXml(tr("Learner")) + "</th>";
    for (const ChallengeKind kind : KINDS) {
        html += "<th>" + escapeXml(kindTitle(kind)) + "</th>";
    }
    html += "<th>" + escapeXml(tr("Challenges")) + "</th><th>" + escapeXml(tr("Passed")) + "</th><th>" +
            escapeXml(tr("Last challenge")) + "</th><th>" + escapeXml(tr("Practise next")) +
            "</th></tr></thead><tbody>";
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& learner = all[i];
        html += "<tr><td><a href=\"#learner-" + std::to_string(i + 1) + "\">" +
                escapeXml(learnerTitle(learner)) + "</a></td>";
        for (const ChallengeKind kind : KINDS) {
            html += cell(std::to_string(learner.levels[static_cast<std::size_t>(kind)]), true);
        }
        const auto& records = learner.history.records;
        html += cell(std::to_string(records.size()), true) + cell(std::to_string(learner.passed()), true);
        html += cell(records.empty() ? "-"
                                     : shortTime(records.back().time, records.back().utcOffsetMinutes) + " " +
                                           outcomeTitle(records.back().outcome));
        html += cell(suggestionText(learner.next)) + "</tr>";
    }
    return html + "</tbody></table>\n";
}

std::string timeLabel(const learners::ChallengeRecord& record) {
    return shortTime(record.time, record.utcOffsetMinutes);
}

std::string charts(const LearnerProgress& learner, const std::string& id) {
    const auto& records = learner.history.records;
    if (records.empty()) {
        return "<p>" + escapeXml(tr("No challenges yet.")) + "</p>\n";
    }
    std::string html;
    ChartAxes levels;
    levels.title = tr("Level per kind over time");
    levels.description =
        tr("The level of each challenge played, by kind, from the first challenge to the last.");
    levels.xLabel = tr("Date");
    levels.yLabel = tr("Level");
    levels.yMin = 0;
    levels.xFirst = timeLabel(records.front());
    levels.xLast = timeLabel(records.back());
    std::vector<ChartSeries> byKind;
    for (const ChallengeKind kind : KINDS) {
        ChartSeries series{kindTitle(kind), kindColour(kind), {}};
        for (const auto& record : records) {
            if (record.kind == kind) {
                series.points.push_back({static_cast<double>(record.time), static_cast<double>(record.level),
                                         timeLabel(record) + " " + kindTitle(kind) + " " +
                                             format(tr("level %d"), record.level) + " " +
                                             outcomeTitle(record.outcome)});
            }
        }
        byKind.push_back(std::move(series));
    }
    html += "<h3>" + escapeXml(levels.title) + "</h3>\n" + lineChart(levels, byKind, id + "-levels");

    ChartAxes rate = levels;
    rate.title = tr("Correct rate per challenge");
    rate.description = tr("The correct rate in percent of each challenge, in the order they were played.");
    rate.xLabel = tr("Challenge");
    rate.yLabel = tr("Correct rate (%)");
    rate.yMax = 100;
    rate.integerTicks = false;
    ChartAxes seconds = rate;
    seconds.title = tr("Seconds per challenge");
    seconds.description = tr("The seconds each challenge took, in the order they were played.");
    seconds.yLabel = tr("Seconds");
    seconds.yMax = 10;
    seconds.integerTicks = true;
    ChartSeries rates{tr("Correct rate (%)"), "#0072b2", {}};
    ChartSeries times{tr("Seconds"), "#cc79a7", {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& record = records[i];
        const std::string label = std::to_string(i + 1) + ". " + timeLabel(record) + " " +
                                  kindTitle(record.kind) + " " + format(tr("level %d"), record.level) + " " +
                                  outcomeTitle(record.outcome);
        rates.points.push_back({static_cast<double>(i + 1), static_cast<double>(record.rate),
                                label + ": " + format(tr("%d%% correct"), record.rate)});
        times.points.push_back({static_cast<double>(i + 1), static_cast<double>(record.seconds),
                                label + ": " + format(tr("%d seconds"), record.seconds)});
    }
    rate.xFirst = "1";
    rate.xLast = std::to_string(records.size());
    seconds.xFirst = rate.xFirst;
    seconds.xLast = rate.xLast;
    html += "<h3>" + escapeXml(rate.title) + "</h3>\n" + lineChart(rate, {rates}, id + "-rate");
    html += "<h3>" + escapeXml(seconds.title) + "</h3>\n" + lineChart(seconds, {times}, id + "-seconds");
    return html;
}

std::string missedList(const std::vector<MissedKey>& missed) {
    if (missed.empty()) {
        return "<p>" + escapeXml(tr("No wrong answers yet.")) + "</p>\n";
    }
    std::string html = "<table class=\"missed\"><thead><tr><th>" + escapeXml(tr("Key asked for")) +
                       "</th><th>" + escapeXml(tr("Wrong answers")) + "</th></tr></thead><tbody>";
    for (std::size_t i = 0; i < missed.size() && i < 10; ++i) {
        html +=
            "<tr>" + cell(missed[i].expected) + cell(std::to_string(missed[i].wrongAnswers), true) + "</tr>";
    }
    return html + "</tbody></table>\n";
}

std::string recentTable(const std::vector<learners::ChallengeRecord>& records) {
    constexpr std::size_t RECENT = 20;
    if (records.empty()) {
        return {};
    }
    std::string html =
        "<h3>" + escapeXml(tr("Recent challenges")) + "</h3>\n<table class=\"recent\"><thead><tr>";
    for (const char* heading :
         {tr("Date"), tr("Kind"), tr("Level"), tr("Question file"), tr("Asked"), tr("Wrong answers"),
          tr("Correct rate (%)"), tr("Seconds"), tr("Limits"), tr("Result")}) {
        html += "<th>" + escapeXml(heading) + "</th>";
    }
    html += "</tr></thead><tbody>";
    for (std::size_t i = records.size() > RECENT ? records.size() - RECENT : 0; i < records.size(); ++i) {
        const auto& r = records[i];
        html += "<tr>" + cell(timeLabel(r)) + cell(kindTitle(r.kind)) + cell(std::to_string(r.level), true) +
                cell(r.questionFile) + cell(std::to_string(r.asked), true) +
                cell(std::to_string(r.wrong), true) + cell(std::to_string(r.rate), true) +
                cell(std::to_string(r.seconds), true) +
                cell(std::to_string(r.errorLimit) + " / " + std::to_string(r.timeLimit)) +
                cell(outcomeTitle(r.outcome)) + "</tr>";
    }
    return html + "</tbody></table>\n";
}

/// White to red, by the share of the most missed key's wrong answers.
std::string heatColour(int count, int most) {
    const double share = most > 0 ? static_cast<double>(count) / most : 0;
    const auto channel = [&](int from, int to) { return static_cast<int>(from + (to - from) * share + 0.5); };
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", channel(0xff, 0xb2), channel(0xff, 0x18),
                  channel(0xff, 0x2b));
    return colour;
}

}  // namespace

std::string keyboardHeatMap(const std::vector<MissedKey>& missed, std::string_view id) {
    constexpr double UNIT = 36;
    std::map<int, int> byCode;
    for (const auto& key : missed) {
        if (key.code) {
            byCode[*key.code] += key.wrongAnswers;
        }
    }
    int most = 0;
    for (const auto& [code, count] : byCode) {
        most = std::max(most, count);
    }
    const std::string sid(id);
    char size[64];
    std::snprintf(size, sizeof size, "0 0 %d %d", static_cast<int>(KEYBOARD_WIDTH * UNIT),
                  static_cast<int>(KEYBOARD_HEIGHT * UNIT));
    std::string svg = "<svg class=\"keyboard\" id=\"" + sid + "\" role=\"img\" viewBox=\"" + size +
                      "\" aria-labelledby=\"" + sid + "-title\">\n<title id=\"" + sid + "-title\">" +
                      escapeXml(tr("Keys most often missed on the PC-9801 keyboard")) + "</title>\n";
    for (const auto& place : pc98KeyPlaces()) {
        const auto info = platform::pc98::keyInfo(place.keyCode);
        const std::string label = info ? std::string(info->label) : "?";
        const auto found = byCode.find(place.keyCode);
        const int count = found == byCode.end() ? 0 : found->second;
        const double x = place.x * UNIT + 1;
        const double y = place.y * UNIT + 1;
        const double w = place.width * UNIT - 2;
        char geometry[160];
        std::snprintf(geometry, sizeof geometry, "x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\"", x, y,
                      w, UNIT - 2);
        const bool dark = most > 0 && count * 2 > most;
        svg += "<g class=\"key\" data-code=\"" + std::to_string(place.keyCode) + "\" data-wrong=\"" +
               std::to_string(count) + "\"><title>" + escapeXml(label) + ": " +
               escapeXml(format(tr("%d wrong answers"), count)) + "</title><rect " + geometry +
               " rx=\"4\" fill=\"" + heatColour(count, most) + "\" stroke=\"#555\"/>";
        // The key top: one word a line ("ROLL" over "UP"); the keypad's keys by their sign alone,
        // their place in the keypad says the rest.
        std::vector<std::string> words;
        for (std::size_t start = 0; start <= label.size();) {
            const std::size_t end = std::min(label.find(' ', start), label.size());
            if (end > start) {
                words.push_back(label.substr(start, end - start));
            }
            start = end + 1;
        }
        if (words.size() > 1 && words.front() == "テンキー") {
            words.erase(words.begin());
        }
        char at[96];
        for (std::size_t line = 0; line < words.size() && line < 2; ++line) {
            std::snprintf(at, sizeof at, "x=\"%.1f\" y=\"%.1f\"", x + w / 2,
                          y + 11 + 9 * static_cast<double>(line));
            svg += "<text " + std::string(at) + " font-size=\"9\" text-anchor=\"middle\" fill=\"" +
                   (dark ? "#fff" : "#111") + "\">" + escapeXml(words[line]) + "</text>";
        }
        if (count > 0) {
            std::snprintf(at, sizeof at, "x=\"%.1f\" y=\"%.1f\"", x + w / 2, y + 31);
            svg += "<text class=\"count\" " + std::string(at) +
                   " font-size=\"12\" font-weight=\"bold\" "
                   "text-anchor=\"middle\" fill=\"" +
                   (dark ? "#fff" : "#111") + "\">" + std::to_string(count) + "</text>";
        }
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

/// The words of the last words challenge: each with its reading, the wrong keys typed for it and
/// the seconds per kana, under the challenge's kana per minute.
std::string lastWordsTable(const std::vector<learners::ChallengeRecord>& records) {
    const auto last = std::find_if(records.rbegin(), records.rend(),
                                   [](const learners::ChallengeRecord& r) { return r.kind == KIND_WORDS; });
    if (last == records.rend() || last->wordDetails.empty()) {
        return {};
    }
    std::string html =
        "<h3>" + escapeXml(format(tr("The last words challenge: %d kana per minute"), last->kanaPerMinute)) +
        "</h3>\n<table class=\"words\"><thead><tr>";
    for (const char* heading : {tr("Word"), tr("Reading"), tr("Wrong keys"), tr("Seconds per kana")}) {
        html += "<th>" + escapeXml(heading) + "</th>";
    }
    html += "</tr></thead><tbody>";
    for (std::size_t i = 0; i < last->items.size() && i < last->wordDetails.size(); ++i) {
        const learners::WordDetail& word = last->wordDetails[i];
        std::string wrong;
        for (const auto& key : word.wrongKeys) {
            if (!wrong.empty()) {
                wrong += ' ';
            }
            wrong += key.name;
        }
        char perKana[32];
        std::snprintf(perKana, sizeof perKana, "%.1f", word.secondsPerKana);
        html += "<tr>" + cell(last->items[i].expected) + cell(word.reading) +
                cell(wrong.empty() ? "-" : wrong) + cell(perKana, true) + "</tr>";
    }
    return html + "</tbody></table>\n";
}

std::string htmlReport(const std::vector<LearnerProgress>& all, std::int64_t madeAt) {
    std::string html = std::string("<!DOCTYPE html>\n<html lang=\"") + tr("en") +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
                       "content=\"width=device-width, initial-scale=1\">\n<title>" +
                       escapeXml(tr("RAVIK progress report")) + "</title>\n<style>" + STYLE +
                       "</style>\n</head>\n<body>\n<h1>" + escapeXml(tr("RAVIK progress report")) +
                       "</h1>\n<p>" + escapeXml(tr("Made")) + " " +
                       escapeXml(shortTime(madeAt, learners::localUtcOffsetMinutes(madeAt))) + "</p>\n";
    html += summaryTable(all);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& learner = all[i];
        const std::string id = "learner-" + std::to_string(i + 1);
        html += "<section class=\"learner\" id=\"" + id + "\">\n<h2>" + escapeXml(learnerTitle(learner)) +
                "</h2>\n";
        html += "<p class=\"next\">" + escapeXml(tr("Practise next:")) + " " +
                escapeXml(suggestionText(learner.next)) + "</p>\n";
        html += charts(learner, id);
        html += "<h3>" + escapeXml(tr("Keys most often missed")) + "</h3>\n" +
                keyboardHeatMap(learner.missed, id + "-keyboard") + missedList(learner.missed);
        html += lastWordsTable(learner.history.records);
        html += recentTable(learner.history.records);
        if (learner.history.unreadable) {
            html += "<p class=\"warning\">" +
                    escapeXml(tr("The history could not be read: it is not a regular file, or too large.")) +
                    "</p>\n";
        }
        if (learner.history.skippedLines > 0 || learner.history.tornTail) {
            html += "<p class=\"warning\">" +
                    escapeXml(format(tr("%d lines of the history could not be read."),
                                     learner.history.skippedLines + (learner.history.tornTail ? 1 : 0))) +
                    "</p>\n";
        }
        html += "</section>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace report
