#pragma once
// The progress report as a table for the terminal: one row per learner, columns lined up also
// for names in Japanese (wide characters take two columns), and under each row what to practise
// next and what needs the teacher's attention, every line within 80 columns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "programs/report/report_model.h"

namespace report {

constexpr std::size_t TERMINAL_COLUMNS = 80;

/// Terminal columns a UTF-8 text takes.
std::size_t displayWidth(std::string_view utf8);

/// The text cut to lines of at most `width` columns (at a space where there is one), each line
/// after the first indented by `indent` spaces.
std::vector<std::string> wrapText(std::string_view utf8, std::size_t width, std::size_t indent);

/// now: when the report is made, for the days since the last practice.
std::string textReport(const std::vector<LearnerProgress>& learners, std::int64_t now,
                       const StuckRule& rule = {});

}  // namespace report
