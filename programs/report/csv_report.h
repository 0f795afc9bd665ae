#pragma once
// The learners' challenges as CSV for a spreadsheet: one row per challenge (and per level set by
// the teacher), UTF-8 with a byte-order mark so that spreadsheet programs read the Japanese
// right. The columns, in order, with their English headings (the headings stay English in every
// language, so that a sheet built on them keeps working):
//
//   learner        the learner's name (empty for a data folder without named learners)
//   time           local time of the end of the challenge, 2026-12-20T16:10:05+09:00
//   kind           alphabet, kana, other or drill
//   level          the level played (for level-set: the level set)
//   level_after    the level the next challenge of the kind starts at
//   question_file  RAVIKa01.MON and the like
//   questions      questions shown
//   asked          attempts (出題数)
//   wrong          wrong answers
//   rate           correct rate in percent
//   seconds        seconds the challenge took
//   time_limit     seconds allowed
//   error_limit    wrong answers allowed
//   result         pass, fail, abort or level-set
//   failed_on      time, errors or time+errors for a fail; empty otherwise
//   level_before   for level-set: the level before; empty otherwise

#include <string>
#include <vector>

#include "programs/report/report_model.h"

namespace report {

std::string csvReport(const std::vector<LearnerProgress>& learners);

/// A field as CSV writes it: quoted when it holds a comma, a quote or a line break, and a text
/// that a spreadsheet would take for a formula (=, +, -, @ first) kept as text.
std::string csvField(const std::string& text);

}  // namespace report
