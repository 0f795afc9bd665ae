#pragma once

#include <cstdint>
#include <string_view>

/// Plays a tune text on the beeper, blocking until its last note has ended; nothing at all
/// happens (the tempo is not touched either) while sound is off.
void playTune(std::string_view text);
/// Sound on (non-zero) or off.
void setSoundEnabled(std::int16_t flag);
