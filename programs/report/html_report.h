#pragma once
// The progress report as one self-contained HTML page (no scripts, no network, nothing beside
// it): a table of every learner, then for each learner the level per kind over time, the correct
// rate and the seconds per challenge, the keyboard with the keys most often missed, what to
// practise next, and the recent challenges.

#include <string>
#include <vector>

#include "platform/keyboard_layout.h"
#include "programs/report/report_model.h"

namespace report {

/// madeAt: when the report is made (seconds since 1970), shown in its heading.
/// keyboard: the learners' keyboard, whose keys the heat map draws.
std::string htmlReport(const std::vector<LearnerProgress>& learners, std::int64_t madeAt,
                       platform::KeyboardKind keyboard = platform::KeyboardKind::PC98);

/// The keyboard heat map of one learner's missed keys, as SVG, on their keyboard.
std::string keyboardHeatMap(const std::vector<MissedKey>& missed, std::string_view id,
                            platform::KeyboardKind keyboard = platform::KeyboardKind::PC98);

}  // namespace report
