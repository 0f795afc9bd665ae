#pragma once
// The pitch the beeper really sounds for a requested frequency. Its timer counts down from a
// whole-number divisor of its 2,457,600 Hz clock, so a request is rounded to that clock's
// nearest divisor: 2,457,600 / round(2,457,600 / f).

#include <cstdint>

namespace platform {

constexpr std::uint32_t BEEPER_TIMER_CLOCK_HZ = 2'457'600;

/// The divisor the timer would be loaded with, rounded to nearest as the machine rounded it.
/// For 37 Hz and less it does not fit the timer's 16 bits; we keep it whole so that such a pitch
/// still sounds at its own (nearest-divisor) frequency instead of the wrapped one. 0 for 0 Hz.
constexpr std::uint32_t beeperTimerDivisor(std::uint16_t frequencyHz) {
    return frequencyHz == 0 ? 0 : (BEEPER_TIMER_CLOCK_HZ + frequencyHz / 2u) / frequencyHz;
}

/// The frequency that sounds for a request of frequencyHz; 0 (silence) for 0 Hz.
constexpr double beeperPitchHz(std::uint16_t frequencyHz) {
    const std::uint32_t divisor = beeperTimerDivisor(frequencyHz);
    return divisor == 0 ? 0.0 : static_cast<double>(BEEPER_TIMER_CLOCK_HZ) / divisor;
}

}  // namespace platform
