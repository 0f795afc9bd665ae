#pragma once
// The learners' challenges as CSV for a spreadsheet: one row per challenge (and per level set by
// the teacher), UTF-8 with a byte-order mark so that spreadsheet programs read the Japanese
// right. The columns, in order, with their English headings (the headings stay English in every
// language, so that a sheet built on them keeps working):
//
//   learner        the learner's name (empty for a data folder without named learners)
//   time           local time of the end of the challenge, 2026-12-20T16:10:05+09:00
//   kind           alphabet, kana, other, drill or words
//   level          the level played (for level-set: the level set)
//   level_after    the level the next challenge of the kind starts at
//   question_file  RAVIKa01.MON and the like
//   questions      questions shown
//   asked          attempts (出題数)
//   wrong          wrong answers
//   rate           correct rate in percent
//   seconds        seconds the challenge took
//   time_limit     seconds allowed
//   error_limit    wrong answers allowed
//   result         pass, fail, abort or level-set
//   failed_on      time, errors or time+errors for a fail; empty otherwise
//   level_before   for level-set: the level before; empty otherwise

//
// The words challenges' words go into a CSV of their own (wordsCsvReport): one row per word per
// challenge, in the same form. Its columns:
//
//   learner           as above
//   time              as above: the end of the challenge the word was asked in
//   level             the level played
//   question_file     RAVIKw01.MON and the like
//   result            the challenge's: pass, fail or abort
//   kana_per_minute   the challenge's kana typed per minute
//   word              the word as the lesson shows it (kanji and all)
//   reading           the kana typed for it (katakana); empty for a word not typed to the end
//   finished          yes when typed to the end, no for the word the challenge stopped at; empty
//                     when the record does not tell
//   kana              the kana of the reading
//   keys              keys pressed for the word, the wrong ones with them
//   wrong_keys        keys pressed that were not the next of the word
//   seconds           seconds from the word being asked to its last kana (or to the last key)
//   seconds_per_kana  those seconds per kana, to a tenth; empty for a word not typed to the end
//   wrong_key_names   the wrong keys in the order pressed, by the key tops of the learner's
//                     keyboard (with the text typed where it says more: "A (ﾁ)"), separated by
//                     ", "

#include <string>
#include <vector>

#include "programs/report/report_model.h"

namespace report {

std::string csvReport(const std::vector<LearnerProgress>& learners);
/// The words of the words challenges, one row per word per challenge.
std::string wordsCsvReport(const std::vector<LearnerProgress>& learners);

/// A field as CSV writes it: quoted when it holds a comma, a quote or a line break, and a text
/// that a spreadsheet would take for a formula (=, +, -, @ first) kept as text.
std::string csvField(const std::string& text);

}  // namespace report
