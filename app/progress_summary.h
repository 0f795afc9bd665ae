#pragma once
// The learner's own progress in one or two spoken sentences: the level of each kind, then the
// last challenge's result.

#include <optional>
#include <string>

#include "learners/history.h"

class LevelStore;

/// Shift JIS. learnerName: UTF-8, empty for "あなた". kanaChallenge: false on a keyboard without
/// a カナ lock, where there is no kana level to tell.
std::string progressSummary(const LevelStore& levels, const std::optional<learners::ChallengeRecord>& last,
                            const std::string& learnerName, bool kanaChallenge = true);
