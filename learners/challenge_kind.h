#pragma once

/// The three challenges, whose kind selects the question files and the level file; and the
/// practice drill, whose questions are chosen from the learner's own history and which has
/// neither.
enum ChallengeKind : int {
    KIND_KANA = 0,
    KIND_ALPHABET = 1,
    KIND_OTHER = 2,
    KIND_DRILL = 3,
};

/// True for the kinds that have levels: every kind but the drill.
constexpr bool hasLevels(ChallengeKind kind) {
    return kind != KIND_DRILL;
}
