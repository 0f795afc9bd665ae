#pragma once
// The pieces the report page's sections are built of: table cells, the dated axis and the marks
// of the charts, and the keyboard drawn with each key coloured by its heat.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/keyboard_layout.h"
#include "programs/report/learner_digest.h"
#include "programs/report/svg_chart.h"

namespace report {

/// One colour per kind, told apart also by people who do not see red and green apart.
const char* kindColour(ChallengeKind kind);

/// A translated pattern with one number in it.
std::string format(const char* pattern, int value);
/// A number with one decimal, "1.5".
std::string decimal(double value);
/// A table cell with its text escaped; a number stands on the right.
std::string cell(const std::string& text, bool numeric = false);
std::string heading(const char* text);

/// A time axis of days: each challenge at its day, those of one day side by side across it.
struct DayAxis {
    std::vector<double> x;  ///< per point of the digest
    double first = 0;
    double last = 1;
    std::vector<std::pair<double, std::string>> ticks;
};
DayAxis dayAxis(const ChallengePoints& points);

/// How a chart marks a challenge: by its outcome and the limit a fail missed.
PointMark markOf(const ChallengePoint& p);
/// A challenge's tooltip: when, which kind and level, how it ended, its time and wrong answers.
std::string pointLabel(const ChallengePoint& p);
/// A series of more points than a chart can mark keeps the last of each day.
void thin(ChartSeries& series);

/// What one key of a heat map shows: its colour (0 white to 1 the darkest), the number on its
/// top (none when empty) and the words of its tooltip after its label.
struct KeyHeat {
    double share = 0;
    std::string number;
    std::string detail;
    std::string data;
};

/// The learners' keyboard with each key coloured by its heat, as SVG.
std::string heatMapSvg(const std::map<int, KeyHeat>& byCode, const std::string& title, std::string_view id,
                       platform::KeyboardKind keyboard);

/// The heats of a count per key code: the most counted key the darkest, each count on its key's
/// top and in its attribute `dataName`; tooltip(code, count) says the rest after the label.
std::map<int, KeyHeat> countHeats(const std::map<int, int>& countByCode, std::string_view dataName,
                                  const std::function<std::string(int code, int count)>& tooltip,
                                  platform::KeyboardKind keyboard);

/// One of three texts by the keyboard (a chart's title that names it).
const char* byKeyboard(platform::KeyboardKind keyboard, const char* pc98, const char* jis, const char* us);

}  // namespace report
