#pragma once
// Where the keys of each keyboard stand, for drawing it: the function row, the main block, the
// editing keys and the keypad, in key widths (one ordinary key is 1 wide and 1 high).

#include <cstdint>
#include <span>

#include "platform/keyboard_layout.h"

namespace report {

struct KeyPlace {
    std::uint8_t keyCode;
    float x;
    float y;
    float width = 1;
};

/// Every key of the PC-9801 keyboard with its place.
std::span<const KeyPlace> pc98KeyPlaces();
/// Every key of this keyboard with its place (a key held on both sides, as Shift, once).
std::span<const KeyPlace> keyPlaces(platform::KeyboardKind keyboard);

/// The size of the whole keyboard in key widths.
constexpr float KEYBOARD_WIDTH = 23.5F;
constexpr float KEYBOARD_HEIGHT = 6.5F;

}  // namespace report
