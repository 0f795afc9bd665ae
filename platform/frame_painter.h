#pragma once
// Painting the shown frame at the window's own resolution. The screen normally enlarges the
// 640 × 400 framebuffer itself; a painter, when the screen is given one, paints the whole frame
// at the size it is shown instead (the framebuffer's fills and lines enlarged, with whatever the
// display keeps beside them, such as text drawn from an outline font).

#include <cstdint>
#include <span>

#include "platform/framebuffer.h"

namespace platform {

/// Rows of 0xAARRGGBB pixels.
struct PixelTarget {
    std::span<std::uint32_t> pixels;
    int width;
    int height;
    /// Pixels from the start of one row to the start of the next (at least width).
    int pitch;
};

class FramePainter {
  public:
    virtual ~FramePainter() = default;
    /// A number that changes whenever what the painter adds to the framebuffer changed, so that
    /// the screen knows a frame must be shown again although the framebuffer's pixels did not change.
    virtual std::uint64_t generation() const = 0;
    /// The whole frame, stretched over the whole target (the screen keeps the shape).
    virtual void paint(const Framebuffer& framebuffer, const PixelTarget& target) = 0;
};

}  // namespace platform
