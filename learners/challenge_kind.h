#pragma once

/// The three key challenges, whose kind selects the question files and the level file; the
/// practice drill, whose questions are chosen from the learner's own history and which has
/// neither; and the words challenge, which asks for words typed in romaji or kana input and has
/// question files and a level file of its own.
enum ChallengeKind : int {
    KIND_KANA = 0,
    KIND_ALPHABET = 1,
    KIND_OTHER = 2,
    KIND_DRILL = 3,
    KIND_WORDS = 4,
};

/// True for the kinds that have levels: every kind but the drill.
constexpr bool hasLevels(ChallengeKind kind) {
    return kind != KIND_DRILL;
}

/// Every kind, in the order of their numbers.
constexpr ChallengeKind ALL_CHALLENGE_KINDS[] = {KIND_KANA, KIND_ALPHABET, KIND_OTHER, KIND_DRILL,
                                                 KIND_WORDS};
/// Entries of a table indexed by kind.
constexpr int CHALLENGE_KIND_COUNT = 5;
