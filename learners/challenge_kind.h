#pragma once

/// The three challenges; the kind selects the question files and the level file.
enum ChallengeKind : int {
    KIND_KANA = 0,
    KIND_ALPHABET = 1,
    KIND_OTHER = 2,
};
