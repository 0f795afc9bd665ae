/*
 * Describes a rectangle whose far edges belong to it, so extents add one: left 10 and right 19
 * give width 10, and the all-zero default covers one pixel.
 */
#pragma once

#include <cstdint>

/// A rectangle in screen pixels; right and bottom are inclusive.
struct JBRect {
    JBRect() = default;
    JBRect(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    std::int16_t width() const { return static_cast<std::int16_t>(right - left + 1); }
    std::int16_t height() const { return static_cast<std::int16_t>(bottom - top + 1); }

    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};
