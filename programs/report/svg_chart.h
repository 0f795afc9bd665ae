#pragma once
// Small charts drawn as inline SVG for the HTML report: line charts of series over time. Each data point
// carries its values in data-x / data-y attributes and a <title> that a screen reader and a hovering mouse
// both find; the chart has a role, a title and a description of its own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace report {

/// Text made safe inside HTML and SVG (& < > " ').
std::string escapeXml(std::string_view text);

/// How a point is marked: a filled dot, a failed challenge (a red ring with the letter of the
/// limit it missed, T for time, E for errors), a stopped one (a hollow dot), a level set.
enum class PointMark { DOT, FAILED_TIME, FAILED_ERRORS, FAILED_BOTH, STOPPED, SET };

struct ChartPoint {
    double x = 0;
    double y = 0;
    /// What the point's <title> says.
    std::string label;
    PointMark mark = PointMark::DOT;
};

struct ChartSeries {
    std::string name;
    /// A CSS colour.
    std::string colour;
    std::vector<ChartPoint> points;
    /// A limit: a dashed line that holds its value until the next point, without marks.
    bool limit = false;
};

struct ChartAxes {
    std::string title;
    std::string description;
    std::string xLabel;
    std::string yLabel;
    double yMin = 0;
    double yMax = 1;
    /// Labels for the first and last x values (dates).
    std::string xFirst;
    std::string xLast;
    /// Whole-number ticks on the y axis.
    bool integerTicks = true;
    /// Labelled ticks on the x axis (dates); when given, they stand instead of xFirst and xLast.
    std::vector<std::pair<double, std::string>> xTicks;
    /// The x range when it is not the points' own (a time axis that starts on a day's start).
    std::optional<std::pair<double, double>> xRange;
};

/// Points beyond this many per series are drawn as the line alone, without a mark each.
constexpr std::size_t MAX_MARKED_POINTS = 400;

/// A line chart of the series (with a mark at each point), with a legend.
std::string lineChart(const ChartAxes& axes, const std::vector<ChartSeries>& series, std::string_view id);

}  // namespace report
