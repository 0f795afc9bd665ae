#pragma once
// A learner's name is the name of a folder under the data folder and is spoken and shown by the
// program, so it must be a single safe path component that Shift JIS can hold.

#include <cstddef>
#include <string_view>

namespace learners {

/// Characters (code points) a name may have at most: enough for a given name and a family
/// name, short enough to be spoken in a breath and shown in a panel.
constexpr std::size_t LEARNER_NAME_MAX_CHARACTERS = 20;

enum class NameProblem {
    NONE,
    EMPTY,
    TOO_LONG,
    NOT_UTF8,
    /// A character Shift JIS has no form for: the program could neither show nor speak it.
    NOT_SHIFT_JIS,
    CONTROL_CHARACTER,
    PATH_SEPARATOR,
    /// "..", or a leading dot (".", hidden folders).
    DOTS,
    /// A space (or a full-width space) first or last: " taro" would be a learner of its own
    /// beside "taro", and a name of spaces alone would be greeted as nobody.
    SURROUNDING_SPACE,
};

/// What is wrong with a name given in UTF-8, or NONE.
NameProblem checkLearnerName(std::string_view utf8);

/// The problem in a few English words, for a message (the programs translate it).
const char* describeNameProblem(NameProblem problem);

}  // namespace learners
