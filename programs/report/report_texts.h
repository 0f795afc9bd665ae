#pragma once
// Words the terminal table, the HTML page and the CSV share, in the user's language.

#include <string>

#include "programs/report/report_model.h"

namespace report {

/// "Alphabet", "Kana", "Other keys", translated.
const char* kindTitle(ChallengeKind kind);
/// "passed", "not passed", "stopped", "level set by the teacher", translated.
const char* outcomeTitle(learners::Outcome outcome);
/// "time", "errors", "time and errors"; empty for NONE.
const char* failedByTitle(FailedBy failedBy);
/// The learner's name, or what a data folder without named learners is called.
std::string learnerTitle(const LearnerProgress& learner);
/// "Kana level 2 (RAVIKk02.MON) again: failed 3 times on errors; keys to practise: ﾇ, ﾌ" and the
/// like, translated.
std::string suggestionText(const Suggestion& next);
/// "improving", "steady", "falling", or "-".
const char* trendTitle(Trend trend);
/// "Kana level 1 failed 3 times in a row; no practice for 20 days", or empty.
std::string attentionText(const Attention& attention);
/// "2026-12-20 16:10" in the record's own local time.
std::string shortTime(std::int64_t time, int utcOffsetMinutes);

}  // namespace report
