#pragma once
// The questions of a practice drill: keys the learner has met in their levels, drawn more often
// the less sure the learner is of them. A key never met is never asked, however often the
// history names it; a met key with no answers yet joins in only once the known keys are sure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "learners/key_confidence.h"

namespace learners {

/// Questions in one drill.
constexpr std::size_t DRILL_QUESTIONS = 20;
/// The mean confidence of the answered keys from which keys without answers are asked as often
/// as half-sure ones.
constexpr double DRILL_KNOWN_KEYS_SURE = 0.8;

/// How often a key is drawn, relative to the others.
double drillWeight(const KeyConfidence& figures, bool knownKeysAreSure);

/// count questions from the met keys (their texts as the history writes them), each drawn by its
/// weight; while other keys are there, no key three times in a row and none for more than half
/// of the questions, so that a drill never becomes one key pressed over and over. The same seed
/// gives the same drill. Empty when no key was met.
std::vector<std::string> chooseDrill(const std::vector<std::string>& met, const KeyConfidenceTally& tally,
                                     std::size_t count, std::uint32_t seed);

}  // namespace learners
