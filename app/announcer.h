#pragma once
// The key announcement as its callers see it: free practice and a challenge ask for one key at a
// time and hear whether it was the expected one, Shift+ESC, or the chord that asks to hear the
// question again.

#include <cstdint>
#include <optional>
#include <string_view>

enum class AnnounceMode { MODE_PRACTICE, MODE_CHALLENGE };

constexpr std::int16_t ANNOUNCE_ABORT = 0;
constexpr std::int16_t ANNOUNCE_WRONG = 1;
constexpr std::int16_t ANNOUNCE_RIGHT = 2;
/// The learner asked to hear the question again (only while a name is expected): no attempt.
constexpr std::int16_t ANNOUNCE_REPEAT = 3;

class Announcer {
  public:
    virtual ~Announcer() = default;

    AnnounceMode announceMode = AnnounceMode::MODE_PRACTICE;

    /// expected: the name that counts as right, or none.
    virtual std::int16_t announceKey(std::optional<std::string_view> expected) = 0;
};
