/*
 * Makes the pieces of HTML and SVG that a report page is put together from: table cells, chart
 * positions and labels, and a keyboard drawn as a heat map. For charts, dayAxis gives each point
 * an x whose whole part is its local day, and thin relies on that to keep one point a day. For
 * keyboards, countHeats turns key counts into shares, texts and attributes by key code, and
 * heatMapSvg draws them; both go by keyPlaces, so they need the same keyboard kind. The functions
 * keep no state between calls.
 */
#include "programs/report/html_parts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/translation.h"
#include "programs/report/keyboard_layout.h"
#include "programs/report/report_texts.h"

namespace report {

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

// The pattern must hold exactly one conversion, for an int, and so must its translation when it
// comes from tr(). Text past 127 bytes is cut off.
std::string format(const char* pattern, int value) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Takes plain text and escapes it here; text that is already escaped would be escaped twice.
std::string cell(const std::string& text, bool numeric) {
    return std::string(numeric ? "<td class=\"n\">" : "<td>") + escapeXml(text) + "</td>";
}

std::string decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string heading(const char* text) {
    return "<th>" + escapeXml(text) + "</th>";
}

namespace {

// Days since 1970 by the clock of the point's own offset. Division in C++ rounds towards zero, so
// times before 1970 are shifted first: a local time of -1 gives day -1, not 0.
std::int64_t dayOf(const ChallengePoint& p) {
    const std::int64_t local = p.time + static_cast<std::int64_t>(p.utcOffsetMinutes) * 60;
    return local >= 0 ? local / 86400 : (local - 86399) / 86400;
}

}  // namespace

// Points must come in order of time: a day's points are found as a run of neighbours, and the
// first and last points set the ends of the axis. Without points only the empty x list is filled.
DayAxis dayAxis(const ChallengePoints& points) {
    DayAxis axis;
    axis.x.resize(points.size());
    for (std::size_t i = 0; i < points.size();) {
        std::size_t end = i;
        while (end < points.size() && dayOf(points[end]) == dayOf(points[i])) {
            ++end;
        }
        const auto day = static_cast<double>(dayOf(points[i]));
        for (std::size_t k = i; k < end; ++k) {
            // Spreads a day's points evenly inside the day, whatever their hour: three points on
            // day 100 get about 100.17, 100.5 and 100.83. The x never reaches the next whole
            // number, so its floor is still the day.
            axis.x[k] = day + (static_cast<double>(k - i) + 0.5) / static_cast<double>(end - i);
        }
        i = end;
    }
    if (points.empty()) {
        return axis;
    }
    const std::int64_t firstDay = dayOf(points.front());
    const std::int64_t lastDay = dayOf(points.back());
    axis.first = static_cast<double>(firstDay);
    axis.last = static_cast<double>(lastDay + 1);
    const std::int64_t span = lastDay - firstDay + 1;
    // The span divided by six, rounded up, which keeps the axis to six labels at most: 7 days give
    // step 2 and labels on days 0, 2, 4 and 6 of the span.
    const std::int64_t step = std::max<std::int64_t>(1, (span + 5) / 6);
    for (std::int64_t day = firstDay; day <= lastDay; day += step) {
        // The label of a day: its date, the year on the first one only.
        const std::string date = localDate(day * 86400, 0);
        // The half puts the label at the middle of its day, where a lone point of that day also
        // lies.
        axis.ticks.emplace_back(static_cast<double>(day) + 0.5, day == firstDay ? date : date.substr(5));
    }
    return axis;
}

PointMark markOf(const ChallengePoint& p) {
    switch (p.outcome) {
        case learners::Outcome::PASS:
            return PointMark::DOT;
        case learners::Outcome::ABORT:
            return PointMark::STOPPED;
        case learners::Outcome::LEVEL_SET:
            return PointMark::SET;
        case learners::Outcome::FAIL:
            // A failure recorded without a cause (NONE) gets the mark for errors.
            return p.failedBy == FailedBy::TIME   ? PointMark::FAILED_TIME
                   : p.failedBy == FailedBy::BOTH ? PointMark::FAILED_BOTH
                                                  : PointMark::FAILED_ERRORS;
    }
    return PointMark::DOT;
}

std::string pointLabel(const ChallengePoint& p) {
    std::string label = shortTime(p.time, p.utcOffsetMinutes) + " " + kindTitle(p.kind) + " " +
                        format(tr("level %d"), p.level) + " " + outcomeTitle(p.outcome);
    if (p.outcome == learners::Outcome::FAIL) {
        label += std::string(" (") + tr("on") + " " + failedByTitle(p.failedBy) + ")";
    }
    // Seconds and wrong answers, each followed by its limit, are told for challenges only.
    if (p.isChallenge()) {
        label += ": " + format(tr("%d seconds"), p.seconds) + " / " + std::to_string(p.timeLimit) + ", " +
                 format(tr("%d wrong answers"), p.wrong) + " / " + std::to_string(p.errorLimit);
    }
    return label;
}

namespace {

/// Points a series may have before it is thinned.
constexpr std::size_t POINTS_PER_SERIES_MAX = 1500;

}  // namespace

// Leaves a series of up to 1500 points alone; a longer one keeps the last point of each day.
// Points must be in order of x, as dayAxis gives them: of 100.2, 100.8 and 101.5, the last two
// stay.
void thin(ChartSeries& series) {
    if (series.points.size() <= POINTS_PER_SERIES_MAX) {
        return;
    }
    std::vector<ChartPoint> kept;
    for (std::size_t i = 0; i < series.points.size(); ++i) {
        if (i + 1 == series.points.size() ||
            std::floor(series.points[i + 1].x) != std::floor(series.points[i].x)) {
            // Moving is fine here because later rounds look only at points after this one.
            kept.push_back(std::move(series.points[i]));
        }
    }
    series.points = std::move(kept);
}

namespace {

/// White to red, by a share from 0 to 1.
std::string heatColour(double share) {
    // Goes from one end of the channel to the other in proportion, with 0.5 added to round: share
    // 0 gives #ffffff, 0.5 gives #d98c95 and 1 gives #b2182b. The share must stay within 0 to 1,
    // or a channel could leave its two hex digits.
    const auto channel = [&](int from, int to) { return static_cast<int>(from + (to - from) * share + 0.5); };
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", channel(0xff, 0xb2), channel(0xff, 0x18),
                  channel(0xff, 0x2b));
    return colour;
}

}  // namespace

// The id also names the title element that aria-labelledby points to, so it must be unique on the
// page. It goes into the markup unescaped, as does each heat's data, which has to be ready
// attribute text with a leading space.
std::string heatMapSvg(const std::map<int, KeyHeat>& byCode, const std::string& title, std::string_view id,
                       platform::KeyboardKind keyboard) {
    const platform::KeyboardLayout& layout = platform::keyboardLayout(keyboard);
    constexpr double UNIT = 36;
    const std::string sid(id);
    char size[64];
    std::snprintf(size, sizeof size, "0 0 %d %d", static_cast<int>(KEYBOARD_WIDTH * UNIT),
                  static_cast<int>(KEYBOARD_HEIGHT * UNIT));
    std::string svg = "<svg class=\"keyboard\" id=\"" + sid + "\" role=\"img\" viewBox=\"" + size +
                      "\" aria-labelledby=\"" + sid + "-title\">\n<title id=\"" + sid + "-title\">" +
                      escapeXml(title) + "</title>\n";
    for (const auto& place : keyPlaces(keyboard)) {
        const auto info = layout.keyInfo(place.keyCode);
        const std::string label = info ? std::string(info->label) : "?";
        const auto found = byCode.find(place.keyCode);
        const KeyHeat heat = found == byCode.end() ? KeyHeat{} : found->second;
        // One pixel is left free on each side, so a key one unit wide is drawn 34 wide and
        // neighbours stand 2 apart.
        const double x = place.x * UNIT + 1;
        const double y = place.y * UNIT + 1;
        const double w = place.width * UNIT - 2;
        char geometry[160];
        std::snprintf(geometry, sizeof geometry, "x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\"", x, y,
                      w, UNIT - 2);
        // Above half the fill is dark enough to need white lettering.
        const bool dark = heat.share > 0.5;
        svg += "<g class=\"key\" data-code=\"" + std::to_string(place.keyCode) + "\"" + heat.data +
               "><title>" + escapeXml(label) + escapeXml(heat.detail) + "</title><rect " + geometry +
               " rx=\"4\" fill=\"" + heatColour(heat.share) + "\" stroke=\"#555\"/>";
        // The key top: one word a line ("ROLL" over "UP", "半角/" over "全角"); the keypad's keys
        // by their sign alone, their place in the keypad says the rest.
        std::vector<std::string> words;
        for (std::size_t start = 0; start < label.size();) {
            const std::size_t space = label.find(' ', start);
            // A slash between two Japanese words of a key top ends the first ("半角/" over "全角");
            // the PC-9801's HOME/CLR stays one word, and "/" alone is a key.
            const bool japanese =
                std::any_of(label.begin(), label.end(), [](char c) { return (c & 0x80) != 0; });
            const std::size_t slash = japanese ? label.find('/', start) : std::string::npos;
            // The nearest break wins; npos is the largest size_t, so a missing space or slash
            // drops out of the minimum. The slash stays with the word before it, while a space is
            // skipped by the step to the next start.
            const std::size_t end =
                std::min({space, slash == std::string::npos ? slash : slash + 1, label.size()});
            if (end > start) {
                words.push_back(label.substr(start, end - start));
            }
            if (end >= label.size()) {
                break;
            }
            start = end == space ? end + 1 : end;
        }
        if (words.size() > 1 && words.front() == "テンキー") {
            words.erase(words.begin());
        }
        char at[96];
        // Two lines fit above the count, with baselines 11 and 20 below the key's top; the count
        // sits at 31. The tooltip carries the whole label.
        for (std::size_t line = 0; line < words.size() && line < 2; ++line) {
            std::snprintf(at, sizeof at, "x=\"%.1f\" y=\"%.1f\"", x + w / 2,
                          y + 11 + 9 * static_cast<double>(line));
            svg += "<text " + std::string(at) + " font-size=\"9\" text-anchor=\"middle\" fill=\"" +
                   (dark ? "#fff" : "#111") + "\">" + escapeXml(words[line]) + "</text>";
        }
        if (!heat.number.empty()) {
            std::snprintf(at, sizeof at, "x=\"%.1f\" y=\"%.1f\"", x + w / 2, y + 31);
            svg += "<text class=\"count\" " + std::string(at) +
                   " font-size=\"12\" font-weight=\"bold\" "
                   "text-anchor=\"middle\" fill=\"" +
                   (dark ? "#fff" : "#111") + "\">" + escapeXml(heat.number) + "</text>";
        }
        svg += "</g>\n";
    }
    return svg + "</svg>\n";
}

// Gives every key of the keyboard an entry, those never counted too, so tooltip is also called
// with a count of 0. The dataName becomes an attribute name without escaping.
std::map<int, KeyHeat> countHeats(const std::map<int, int>& countByCode, std::string_view dataName,
                                  const std::function<std::string(int code, int count)>& tooltip,
                                  platform::KeyboardKind keyboard) {
    int most = 0;
    for (const auto& [code, count] : countByCode) {
        most = std::max(most, count);
    }
    std::map<int, KeyHeat> byCode;
    for (const auto& place : keyPlaces(keyboard)) {
        const auto found = countByCode.find(place.keyCode);
        const int count = found == countByCode.end() ? 0 : found->second;
        // Shares are relative to the highest count: with 8 as the highest, a count of 2 gives
        // 0.25. When nothing was counted the share is 0, which avoids dividing by zero. A count of
        // 0 leaves the number empty, so none is drawn on the key.
        byCode[place.keyCode] = {most > 0 ? static_cast<double>(count) / most : 0.0,
                                 count > 0 ? std::to_string(count) : std::string(),
                                 tooltip(place.keyCode, count),
                                 " " + std::string(dataName) + "=\"" + std::to_string(count) + "\""};
    }
    return byCode;
}

// Returns one of the pointers passed in, not a copy, so the text must live as long as the result
// is used.
const char* byKeyboard(platform::KeyboardKind keyboard, const char* pc98, const char* jis, const char* us) {
    switch (keyboard) {
        case platform::KeyboardKind::JIS:
            return jis;
        case platform::KeyboardKind::US:
            return us;
        case platform::KeyboardKind::PC98:
            break;
    }
    return pc98;
}

}  // namespace report
