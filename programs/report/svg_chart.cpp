/*
 * Builds a line chart as one string of SVG, in a fixed drawing area that the page may scale.
 * lineChart first goes through all points to settle the value ranges, then hands them as a Frame
 * to everything that has to turn a value into a position, so axes, lines and marks agree. Elements
 * are appended in drawing order: axes and grid lines first, then each series with its marks and
 * legend entry. Titles, labels and names pass through escapeXml; the id and the colours go in as
 * given.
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

// Writes at most one decimal and drops a zero one: 81.04 becomes "81" and 12.5 stays "12.5". The
// SVG needs a point as decimal sign, so the numeric locale must keep it.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string s = text;
    if (s.ends_with(".0")) {
        s.resize(s.size() - 2);
    }
    return s;
}

// Maps data values to positions in the plot, which spans x 56 to 704 and y 32 to 228. Values
// outside the range are not clamped and land outside the plot.
struct Frame {
    double xMin;
    double xMax;
    double yMin;
    double yMax;
    double px(double x) const {
        // A range without width would divide by zero; with 1 instead, a single point sits on the
        // left edge. For a range of 0 to 10, x = 5 gives 56 + 0.5 * 648 = 380.
        const double span = xMax > xMin ? xMax - xMin : 1;
        return LEFT + (x - xMin) / span * (WIDTH - LEFT - RIGHT);
    }
    double py(double y) const {
        const double span = yMax > yMin ? yMax - yMin : 1;
        // SVG counts y downwards, so the value is taken off the bottom edge: on a scale of 0 to
        // 100, 75 gives 228 - 0.75 * 196 = 81.
        return HEIGHT - BOTTOM - (y - yMin) / span * (HEIGHT - TOP - BOTTOM);
    }
};

// Leaves the svg element open for lineChart to close. The ids of title and desc are derived from
// id, which has to be unique in the page for aria-labelledby to find the right ones.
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
    // Whole-number steps are widened so that at most nine ticks appear: a span of 5 steps by 1, a
    // span of 20 by 3, whose last tick is then 18 and not the top. Otherwise the span is cut into
    // quarters.
    double step = axes.integerTicks ? std::max(1.0, std::ceil(span / 8)) : span / 4;
    // A span of zero would give a step of zero in quarters, and the tick loop below would never
    // end.
    if (step <= 0) {
        step = 1;
    }
    svg += "<g class=\"y-ticks\" font-size=\"12\" text-anchor=\"end\" fill=\"#222\">";
    // The small allowance keeps the top tick when the added steps overshoot yMax by a rounding
    // error.
    for (double v = frame.yMin; v <= frame.yMax + 1e-9; v += step) {
        const double y = frame.py(v);
        svg += "<text x=\"" + number(x0 - 6) + "\" y=\"" + number(y + 4) + "\">" + number(v) + "</text>";
        svg += "<path stroke=\"#ddd\" d=\"M" + number(x0) + " " + number(y) + "H" + number(x1) + "\"/>";
    }
    svg += "</g>\n";
    svg += "<text class=\"x-label\" x=\"" + number((x0 + x1) / 2) + "\" y=\"" + number(HEIGHT - 8) +
           "\" font-size=\"13\" text-anchor=\"middle\">" + escapeXml(axes.xLabel) + "</text>\n";
    if (axes.xTicks.empty()) {
        svg += "<text class=\"x-first\" x=\"" + number(x0) + "\" y=\"" + number(y0 + 18) +
               "\" font-size=\"12\">" + escapeXml(axes.xFirst) + "</text>\n";
        svg += "<text class=\"x-last\" x=\"" + number(x1) + "\" y=\"" + number(y0 + 18) +
               "\" font-size=\"12\" text-anchor=\"end\">" + escapeXml(axes.xLast) + "</text>\n";
    } else {
        svg += "<g class=\"x-ticks\" font-size=\"11\" text-anchor=\"middle\" fill=\"#222\">";
        for (const auto& [x, label] : axes.xTicks) {
            const double px = frame.px(x);
            svg += "<path stroke=\"#444\" d=\"M" + number(px) + " " + number(y0) + "V" + number(y0 + 4) +
                   "\"/><text class=\"x-tick\" x=\"" + number(px) + "\" y=\"" + number(y0 + 17) + "\">" +
                   escapeXml(label) + "</text>";
        }
        svg += "</g>\n";
    }
    // The move comes before the turn, so the text rotates about its own middle and reads upwards
    // beside the axis.
    svg += "<text class=\"y-label\" transform=\"translate(14 " + number((TOP + y0) / 2) +
           ") rotate(-90)\" font-size=\"13\" text-anchor=\"middle\">" + escapeXml(axes.yLabel) + "</text>\n";
    return svg;
}

// These names go into data-mark for the page's styles or scripts to match, so they are not
// translated.
const char* markName(PointMark mark) {
    switch (mark) {
        case PointMark::DOT:
            return "pass";
        case PointMark::FAILED_TIME:
            return "failed-time";
        case PointMark::FAILED_ERRORS:
            return "failed-errors";
        case PointMark::FAILED_BOTH:
            return "failed-time-errors";
        case PointMark::STOPPED:
            return "stopped";
        case PointMark::SET:
            return "set";
    }
    return "pass";
}

}  // namespace

// Each input byte is looked at once, so the ampersand of an entity just written is not escaped
// again. UTF-8 text beyond ASCII passes through unchanged.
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
                // A control byte from a lesson (ESC) is shown, never put into the page as it is.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') {
                    // ESC comes out as the four characters \x1B. The casts matter where char is
                    // signed: the bytes of a kana would be negative and count as control bytes.
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\x%02X",
                                  static_cast<unsigned>(static_cast<unsigned char>(c)));
                    out += escape;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string lineChart(const ChartAxes& axes, const std::vector<ChartSeries>& series, std::string_view id) {
    // The x range of 0 to 1 stands only when there are no points and no xRange. yMax can grow to
    // fit a point but never shrinks, so a rate axis up to 100 stays so when the best is 80; yMin
    // is kept as given.
    Frame frame{0, 1, axes.yMin, axes.yMax};
    bool any = false;
    for (const auto& s : series) {
        for (const auto& p : s.points) {
            // The first point replaces the placeholder range; otherwise points at 100 and 110
            // would be drawn on an axis from 0.
            frame.xMin = any ? std::min(frame.xMin, p.x) : p.x;
            frame.xMax = any ? std::max(frame.xMax, p.x) : p.x;
            frame.yMax = std::max(frame.yMax, p.y);
            any = true;
        }
    }
    // Overrides what the points gave, so the range has to cover them.
    if (axes.xRange) {
        frame.xMin = axes.xRange->first;
        frame.xMax = axes.xRange->second;
    }
    std::string svg = open(axes, id) + axesOf(axes, frame);
    double legendX = LEFT + 8;
    for (const auto& s : series) {
        svg += std::string("<g class=\"") + (s.limit ? "limit" : "series") + "\" data-series=\"" +
               escapeXml(s.name) + "\">";
        if (!s.points.empty()) {
            svg += "<polyline fill=\"none\" stroke-width=\"2\" stroke=\"" + s.colour + "\"" +
                   (s.limit ? " stroke-dasharray=\"6 4\"" : "") + " points=\"";
            for (std::size_t i = 0; i < s.points.size(); ++i) {
                const auto& p = s.points[i];
                // A limit holds until the next challenge changes it.
                if (s.limit && i > 0) {
                    // Adds the corner of a step: the new x with the old y. A limit going from 50
                    // to 40 runs level to the new point, then drops straight down.
                    svg += number(frame.px(p.x)) + "," + number(frame.py(s.points[i - 1].y)) + " ";
                }
                svg += number(frame.px(p.x)) + "," + number(frame.py(p.y)) + " ";
            }
            svg += "\"/>";
        }
        // The hover titles and data attributes belong to the circles, so a series above the
        // maximum loses them too.
        if (!s.limit && s.points.size() <= MAX_MARKED_POINTS) {
            for (const auto& p : s.points) {
                const std::string cx = number(frame.px(p.x));
                const std::string cy = number(frame.py(p.y));
                const bool failed = p.mark == PointMark::FAILED_TIME || p.mark == PointMark::FAILED_ERRORS ||
                                    p.mark == PointMark::FAILED_BOTH;
                // A stopped challenge keeps the series colour on its ring; only a failed one turns
                // red and larger.
                const bool hollow = p.mark == PointMark::STOPPED || failed;
                svg +=
                    "<circle class=\"point\" r=\"" + std::string(failed ? "5" : "3.5") + "\" fill=\"" +
                    (hollow ? "#fff" : s.colour) + "\" stroke=\"" + (failed ? "#b2182b" : s.colour) +
                    "\" stroke-width=\"" + (failed ? "2.5" : "1.5") + "\" cx=\"" + cx + "\" cy=\"" + cy +
                    "\" data-x=\"" + number(p.x) + "\" data-y=\"" + number(p.y) + "\"" +
                    (p.mark == PointMark::DOT ? "" : " data-mark=\"" + std::string(markName(p.mark)) + "\"") +
                    "><title>" + escapeXml(p.label) + "</title></circle>";
                if (failed) {
                    // The limit missed, readable without colour.
                    svg +=
                        "<text class=\"fail-mark\" x=\"" + cx + "\" y=\"" + number(frame.py(p.y) - 8) +
                        "\" font-size=\"11\" font-weight=\"bold\" text-anchor=\"middle\" fill=\"#b2182b\">" +
                        (p.mark == PointMark::FAILED_TIME     ? "T"
                         : p.mark == PointMark::FAILED_ERRORS ? "E"
                                                              : "TE") +
                        "</text>";
                }
                // A diamond reaching 7 units from the centre, unfilled so that the dot inside
                // stays visible.
                if (p.mark == PointMark::SET) {
                    svg +=
                        "<path class=\"set-mark\" fill=\"none\" stroke=\"#333\" stroke-width=\"1.5\" d=\"M" +
                        cx + " " + number(frame.py(p.y) - 7) + "l7 7l-7 7l-7 -7z\"/>";
                }
            }
        }
        svg += "</g>\n";
        svg += "<g class=\"legend\"><rect x=\"" + number(legendX) + "\" y=\"" + number(LEGEND_TOP) +
               "\" width=\"" + number(LEGEND_BOX) + "\" height=\"" + number(LEGEND_BOX) + "\" fill=\"" +
               s.colour + "\"/><text x=\"" + number(legendX + 16) + "\" y=\"" +
               number(LEGEND_TOP + LEGEND_BOX - 1) + "\" font-size=\"12\">" + escapeXml(s.name) +
               "</text></g>\n";
        // 32 is the box of 12, 4 up to the text and 16 before the next entry; 7.5 estimates one
        // text column. A six-letter name moves on by 77, and a kana counts as two columns.
        legendX += 32 + 7.5 * static_cast<double>(displayWidth(s.name));
    }
    return svg + "</svg>\n";
}

}  // namespace report
