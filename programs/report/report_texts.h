#pragma once
// Words the terminal table and the HTML page share, in the user's language.

#include <string>

#include "programs/report/report_model.h"

namespace report {

/// "Alphabet", "Kana", "Other keys", translated.
const char* kindTitle(ChallengeKind kind);
/// "passed", "not passed", "stopped", translated.
const char* outcomeTitle(learners::Outcome outcome);
/// The learner's name, or "(no learners)" for a data folder without learners.
std::string learnerTitle(const LearnerProgress& learner);
/// "Kana level 2 (RAVIKk02.MON) again: ﾇ, ﾌ" and the like, translated.
std::string suggestionText(const Suggestion& next);
/// "2026-12-20 16:10" in the record's own local time.
std::string shortTime(std::int64_t time, int utcOffsetMinutes);

}  // namespace report
