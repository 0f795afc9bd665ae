#pragma once
// Small charts drawn as inline SVG for the HTML report: line charts of series over time. Each data point
// carries its values in data-x / data-y attributes and a <title> that a screen reader and a hovering mouse
// both find; the chart has a role, a title and a description of its own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace report {

/// Text made safe inside HTML and SVG (& < > " ').
std::string escapeXml(std::string_view text);

struct ChartPoint {
    double x = 0;
    double y = 0;
    /// What the point's <title> says.
    std::string label;
};

struct ChartSeries {
    std::string name;
    /// A CSS colour.
    std::string colour;
    std::vector<ChartPoint> points;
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
};

/// Points beyond this many per series are drawn as the line alone, without a mark each.
constexpr std::size_t MAX_MARKED_POINTS = 400;

/// A line chart of the series (with a mark at each point), with a legend.
std::string lineChart(const ChartAxes& axes, const std::vector<ChartSeries>& series, std::string_view id);

}  // namespace report
