#pragma once
// The names of the question files: RAVIK, the kind's letter, the level in two digits at least,
// .MON (RAVIKa01.MON, RAVIKk12.MON, RAVIKo100.MON, RAVIKw03.MON). The program formats the name of the level
// it opens; the lesson check, the seeding of a data folder and the report read names back through the same
// rule.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "learners/challenge_kind.h"

namespace learners {

/// The printf format of a kind's question files, the level its one argument ("RAVIKa%02d.MON").
const char* questionFileFormat(ChallengeKind kind);

/// The name the program opens for a kind's level.
std::string questionFileName(ChallengeKind kind, int level);

/// The kind and level a name is written for: RAVIK, a kind letter, 1 to 5 digits of a level
/// from 1 to 32767, .MON. Such a name is opened only when it is also written as
/// questionFileName writes it (RAVIKa1.MON names level 1 but is never opened).
struct QuestionFileName {
    ChallengeKind kind;
    std::int16_t level;
};
std::optional<QuestionFileName> parseQuestionFileName(std::string_view name);

/// True for a name the program opens as a question file.
bool isOpenedQuestionFileName(std::string_view name);

/// True for a name that a teacher may have meant as a question file: the pattern above in any
/// letter case, whatever stands for the level.
bool looksLikeQuestionFileName(std::string_view name);

}  // namespace learners
