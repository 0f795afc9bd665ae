#pragma once
// A fast reader for history lines exactly as the program writes them: the fields in their
// written order, no white space, integers and strings only where the format has them. A long
// history is nearly all such lines, and reading them without building a JSON tree is several
// times faster. Any other line (edited by hand, of another version, with a field this reader
// does not know) is left to the general JSON reader, which gives the same record for every line
// this one reads.

#include <optional>
#include <string_view>

#include "learners/history.h"

namespace learners {

/// The record of a line in the written form; nothing when the line is in any other form (which
/// says nothing about whether it is a record).
std::optional<ChallengeRecord> readWrittenRecord(std::string_view line);

}  // namespace learners
