#pragma once
// Where the keys of the PC-9801 keyboard stand, for drawing it: the function row, the main block,
// the editing keys and the keypad, in key widths (one ordinary key is 1 wide and 1 high).

#include <cstdint>
#include <span>

namespace report {

struct KeyPlace {
    std::uint8_t keyCode;
    float x;
    float y;
    float width = 1;
};

/// Every key of the PC-9801 keyboard with its place.
std::span<const KeyPlace> pc98KeyPlaces();

/// The size of the whole keyboard in key widths.
constexpr float KEYBOARD_WIDTH = 23.5F;
constexpr float KEYBOARD_HEIGHT = 6.5F;

}  // namespace report
