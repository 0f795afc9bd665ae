#pragma once

/// The challenges; the kind selects the question files and the level file. The first three ask
/// for keys; the words challenge asks for words typed in romaji or kana input.
enum ChallengeKind : int {
    KIND_KANA = 0,
    KIND_ALPHABET = 1,
    KIND_OTHER = 2,
    KIND_WORDS = 3,
};

/// Every kind, in the order of their numbers.
constexpr ChallengeKind ALL_CHALLENGE_KINDS[] = {KIND_KANA, KIND_ALPHABET, KIND_OTHER, KIND_WORDS};
constexpr int CHALLENGE_KIND_COUNT = 4;
