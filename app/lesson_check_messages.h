#pragma once
// The lesson check's findings as lines for a teacher, in the teacher's language: the messages
// belong to the "ravik-check" text domain, whichever program shows them (ravik-check on the
// terminal, RAVIK in ravik.log). Texts from the files are shown in UTF-8.

#include <string>

#include "app/lesson_check.h"

namespace lesson_check {

/// The text domain of the messages; a program binds it before the first message.
inline constexpr const char* MESSAGE_DOMAIN = "ravik-check";

/// "FILE:LINE: error: MESSAGE" (LINE left out for a whole file), in UTF-8, without a line end.
std::string formatFinding(const Finding& finding);

/// The closing line: how many problems block a learner and how many warnings there are.
std::string formatSummary(const Report& report);

}  // namespace lesson_check
