/*
 * Builds one line chart as a string of inline SVG. lineChart first runs over the points to fix the
 * value range in a Frame, then writes the opening tag, the axes with their ticks, and last the
 * series, each with its legend entry. Ticks and points are both placed through that Frame, so its
 * range has to be complete before anything is drawn. Titles, labels and series names pass through
 * escapeXml on their way into the markup.
 */
#include "programs/report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "programs/report/text_report.h"

namespace report {

namespace {

constexpr double WIDTH = 720;
constexpr double HEIGHT = 276;
constexpr double LEFT = 56;
constexpr double RIGHT = 16;
/// The legend has a band of its own above the plot: inside it, it hid the points on the top line
/// (a rate of 100, the highest level so far).
constexpr double LEGEND_TOP = 6;
constexpr double LEGEND_BOX = 12;
constexpr double TOP = 32;
constexpr double BOTTOM = 48;

// One decimal is kept and a trailing ".0" dropped: 56.0 gives "56" and 3.5 stays "3.5". The data-x
// and data-y attributes go through here too, so they carry the same rounding.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string s = text;
    if (s.ends_with(".0")) {
        s.resize(s.size() - 2);
    }
    return s;
}

// Maps data values to picture units inside the margins. An axis whose range is empty gets a span
// of 1, which avoids dividing by zero and puts a lone x value on the left edge.
struct Frame {
    double xMin;
    double xMax;
    double yMin;
    double yMax;
    // The plot is 720 - 56 - 16 = 648 units wide, so with x from 0 to 10 the value 5 lands at 56 +
    // 0.5 * 648 = 380.
    double px(double x) const {
        const double span = xMax > xMin ? xMax - xMin : 1;
        return LEFT + (x - xMin) / span * (WIDTH - LEFT - RIGHT);
    }
    // SVG counts y downwards, so the value is subtracted from the bottom edge at 228: with y from
    // 0 to 100, 0 lies at 228, 50 at 130 and 100 at 32, which is TOP.
    double py(double y) const {
        const double span = yMax > yMin ? yMax - yMin : 1;
        return HEIGHT - BOTTOM - (y - yMin) / span * (HEIGHT - TOP - BOTTOM);
    }
};

// The title and description ids are built from the chart's id, so charts on one page need
// different ids for aria-labelledby to find the right texts.
std::string open(const ChartAxes& axes, std::string_view id) {
    const std::string sid(id);
    return "<svg class=\"chart\" id=\"" + sid + "\" role=\"img\" viewBox=\"0 0 " + number(WIDTH) + " " +
           number(HEIGHT) + "\" aria-labelledby=\"" + sid + "-title " + sid + "-desc\">\n<title id=\"" + sid +
           "-title\">" + escapeXml(axes.title) + "</title>\n<desc id=\"" + sid + "-desc\">" +
           escapeXml(axes.description) + "</desc>\n";
}

/// The axes, y ticks and the axis labels.
std::string axesOf(const ChartAxes& axes, const Frame& frame) {
    std::string svg;
    const double x0 = LEFT;
    const double x1 = WIDTH - RIGHT;
    const double y0 = HEIGHT - BOTTOM;
    svg += "<g class=\"axes\" stroke=\"#444\" fill=\"none\"><path d=\"M" + number(x0) + " " + number(TOP) +
           "V" + number(y0) + "H" + number(x1) + "\"/></g>\n";
    const double span = frame.yMax - frame.yMin;
    // Whole-number steps are at least 1 and rounded up to keep the ticks few: a span of 5 gives
    // step 1, a span of 100 gives 13 and ticks from 0 to 91. Otherwise the span is cut into
    // quarters.
    double step = axes.integerTicks ? std::max(1.0, std::ceil(span / 8)) : span / 4;
    // A span of zero would give a step of zero, and the tick loop below would never end.
    if (step <= 0) {
        step = 1;
    }
    svg += "<g class=\"y-ticks\" font-size=\"12\" text-anchor=\"end\" fill=\"#222\">";
    // The small tolerance keeps the top tick when repeated adding of a fractional step ends a hair
    // above yMax.
    for (double v = frame.yMin; v <= frame.yMax + 1e-9; v += step) {
        const double y = frame.py(v);
        svg += "<text x=\"" + number(x0 - 6) + "\" y=\"" + number(y + 4) + "\">" + number(v) + "</text>";
        svg += "<path stroke=\"#ddd\" d=\"M" + number(x0) + " " + number(y) + "H" + number(x1) + "\"/>";
    }
    svg += "</g>\n";
    svg += "<text class=\"x-label\" x=\"" + number((x0 + x1) / 2) + "\" y=\"" + number(HEIGHT - 8) +
           "\" font-size=\"13\" text-anchor=\"middle\">" + escapeXml(axes.xLabel) + "</text>\n";
    svg += "<text class=\"x-first\" x=\"" + number(x0) + "\" y=\"" + number(y0 + 18) +
           "\" font-size=\"12\">" + escapeXml(axes.xFirst) + "</text>\n";
    svg += "<text class=\"x-last\" x=\"" + number(x1) + "\" y=\"" + number(y0 + 18) +
           "\" font-size=\"12\" text-anchor=\"end\">" + escapeXml(axes.xLast) + "</text>\n";
    svg += "<text class=\"y-label\" transform=\"translate(14 " + number((TOP + y0) / 2) +
           ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\">" + escapeXml(axes.yLabel) + "</text>\n";
    return svg;
}

}  // namespace

std::string escapeXml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string lineChart(const ChartAxes& axes, const std::vector<ChartSeries>& series, std::string_view id) {
    // Without points, x keeps the range 0 to 1. The first point replaces that range and later ones
    // widen it. The y range starts from the axes' own limits, and only its top can grow.
    Frame frame{0, 1, axes.yMin, axes.yMax};
    bool any = false;
    for (const auto& s : series) {
        for (const auto& p : s.points) {
            frame.xMin = any ? std::min(frame.xMin, p.x) : p.x;
            frame.xMax = any ? std::max(frame.xMax, p.x) : p.x;
            frame.yMax = std::max(frame.yMax, p.y);
            any = true;
        }
    }
    std::string svg = open(axes, id) + axesOf(axes, frame);
    double legendX = LEFT + 8;
    for (const auto& s : series) {
        svg += "<g class=\"series\" data-series=\"" + escapeXml(s.name) + "\">";
        if (!s.points.empty()) {
            svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + s.colour + "\" points=\"";
            for (const auto& p : s.points) {
                svg += number(frame.px(p.x)) + "," + number(frame.py(p.y)) + " ";
            }
            svg += "\"/>";
        }
        // A series with a single point has no visible line, so its mark is what shows it. The
        // tooltip text sits inside the mark, so a series of 401 points has neither.
        if (s.points.size() <= MAX_MARKED_POINTS) {
            for (const auto& p : s.points) {
                svg += "<circle class=\"point\" r=\"3.5\" fill=\"" + s.colour + "\" cx=\"" +
                       number(frame.px(p.x)) + "\" cy=\"" + number(frame.py(p.y)) + "\" data-x=\"" +
                       number(p.x) + "\" data-y=\"" + number(p.y) + "\"><title>" + escapeXml(p.label) +
                       "</title></circle>";
            }
        }
        svg += "</g>\n";
        svg += "<g class=\"legend\"><rect x=\"" + number(legendX) + "\" y=\"" + number(LEGEND_TOP) +
               "\" width=\"" + number(LEGEND_BOX) + "\" height=\"" + number(LEGEND_BOX) + "\" fill=\"" +
               s.colour + "\"/><text x=\"" + number(legendX + 16) + "\" y=\"" +
               number(LEGEND_TOP + LEGEND_BOX - 1) + "\" font-size=\"12\">" + escapeXml(s.name) +
               "</text></g>\n";
        // The next entry starts after the box, the gaps and about 7 units per text column: a name
        // of 8 columns moves it on by 28 + 56 = 84. Wide characters count as two columns.
        legendX += 28 + 7 * static_cast<double>(displayWidth(s.name));
    }
    return svg + "</svg>\n";
}

}  // namespace report
