#pragma once
// Numbers read the Japanese way: 60 is ロクジュー, 1.11 is イッテンイチイチ.

#include <string>
#include <string_view>

#include "reading/reading_lexicon.h"

namespace reading {

/// The reading of a run of ASCII digits, optionally followed by a decimal point and more digits
/// (fraction may be empty). Whole numbers up to sixteen digits are read as numbers; longer ones,
/// and ones with a leading zero, digit by digit, as are the digits after the point. Digit names
/// come from the lexicon.
std::string readNumber(std::string_view digits, std::string_view fraction, const ReadingLexicon& lexicon);

}  // namespace reading
