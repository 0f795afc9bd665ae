#pragma once

#include <iterator>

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

/// The kinds with levels, in the order teachers see them listed (the report's, ravik-level's).
constexpr ChallengeKind LEVELLED_CHALLENGE_KINDS[] = {KIND_ALPHABET, KIND_KANA, KIND_OTHER, KIND_WORDS};
static_assert(
    [] {
        int levelled = 0;
        for (const ChallengeKind kind : ALL_CHALLENGE_KINDS) {
            levelled += hasLevels(kind) ? 1 : 0;
        }
        for (const ChallengeKind kind : LEVELLED_CHALLENGE_KINDS) {
            if (!hasLevels(kind)) {
                return false;
            }
        }
        return levelled == static_cast<int>(std::size(LEVELLED_CHALLENGE_KINDS));
    }(),
    "every kind with levels is listed once in LEVELLED_CHALLENGE_KINDS");
