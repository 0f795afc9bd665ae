#pragma once
// The progress report as one self-contained HTML page (no scripts, no network, nothing beside
// it): the class overview first (every learner's level per kind, last practice, trend and who
// needs attention, each linking to the learner's part), then for each learner what to practise
// next, the level per kind on a time axis with dates, the seconds and wrong answers against the
// limits with every failure marked by the limit it missed, the keys most often missed with what
// was pressed instead and how long the right key took, and the recent challenges. Printed, each
// learner starts a page of their own.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard_layout.h"
#include "programs/report/report_model.h"

namespace report {

/// madeAt: when the report is made (seconds since 1970), shown in its heading and the measure of
/// the days since a learner's last practice.
/// keyboard: the learners' keyboard, whose keys the heat maps draw.
std::string htmlReport(const std::vector<LearnerProgress>& learners, std::int64_t madeAt,
                       const StuckRule& rule = {},
                       platform::KeyboardKind keyboard = platform::KeyboardKind::PC98);

/// The keyboard heat map of one learner's keys asked for, as SVG.
std::string keyboardHeatMap(const std::vector<KeyTeaching>& keys, std::string_view id,
                            platform::KeyboardKind keyboard = platform::KeyboardKind::PC98);
/// The keyboard coloured by how sure the learner is of each key (the drill's confidence; keys
/// with too few answers uncoloured), each key's confidence on its top.
std::string confidenceHeatMap(const std::vector<KeyTeaching>& keys, const learners::KeyConfidenceTally& tally,
                              std::string_view id,
                              platform::KeyboardKind keyboard = platform::KeyboardKind::PC98);
/// The least sure keys with their confidence, accuracy, median seconds and answers, as a table.
std::string weakestKeysTable(const learners::KeyConfidenceTally& tally);

}  // namespace report
