#pragma once
// The menu keys of the choices added after the fixed menu.

#include <cstdint>

/// The menu key that speaks the learner's own progress (levels per kind, the last result).
constexpr std::uint8_t PROGRESS_SUMMARY_KEY = '6';
/// The menu key of the words challenge.
constexpr std::uint8_t WORDS_CHALLENGE_KEY = '7';
