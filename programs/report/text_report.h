#pragma once
// The progress report as a table for the terminal: one row per learner, columns lined up also
// for names in Japanese (wide characters take two columns).

#include <string>
#include <string_view>
#include <vector>

#include "programs/report/report_model.h"

namespace report {

/// Terminal columns a UTF-8 text takes.
std::size_t displayWidth(std::string_view utf8);

std::string textReport(const std::vector<LearnerProgress>& learners);

}  // namespace report
