#pragma once
// The words challenges' part of a learner's section of the report page: the challenges over time
// (a chart of kana per minute and a table of level, kana per minute and result), each word's
// latest and typical typing, and the keys typed wrong, on the learner's keyboard and as a table.

#include <string>

#include "platform/keyboard_layout.h"
#include "programs/report/report_model.h"

namespace report {

/// The words part of a learner's section; empty for a learner who never met the words challenge
/// (so that their section stays as it was without it).
std::string wordsSection(const LearnerProgress& learner, const std::string& id,
                         platform::KeyboardKind keyboard);

/// The keyboard coloured by how often each key went wrong in words, as SVG.
std::string wordsHeatMap(const WordResults& words, const std::string& id, platform::KeyboardKind keyboard);

/// The word's reading where it says more than the word: empty for a word written in the kana it
/// is typed with (hiragana or katakana alike).
std::string readingBeside(const std::string& shown, const std::string& reading);

}  // namespace report
