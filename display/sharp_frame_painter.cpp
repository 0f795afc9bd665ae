/*
 * Stretches the framebuffer's palette indices to a window of 32-bit pixels, blending where a
 * window pixel straddles two screen pixels. Each paint first maps window columns and rows to
 * screen ones, then stretches screen rows sideways into two row buffers and blends those
 * downwards. The member buffers keep their storage between paints, but their old contents are not
 * relied on.
 */
#include "display/sharp_frame_painter.h"

#include <algorithm>
#include <cstring>

namespace display {
namespace {

/// Window pixel i covers [i, i + 1) · screen / window of the screen; the share of the next
/// screen pixel is what lies beyond the first one's right edge.
void mapTaps(auto& taps, int windowExtent, int screenExtent) {
    taps.resize(static_cast<std::size_t>(windowExtent));
    for (int i = 0; i < windowExtent; ++i) {
        // In 1/256 of a screen pixel.
        const long long start = 256LL * i * screenExtent / windowExtent;
        const long long end = 256LL * (i + 1) * screenExtent / windowExtent;
        const int first = static_cast<int>(start / 256);
        const long long edge = 256LL * (first + 1);
        unsigned next = 0;
        if (end > edge && first + 1 < screenExtent) {
            // Enlarging 640 to 1000, pixel 1 spans 163 to 327 and crosses the edge at 256, so next
            // is 256 · 71 / 164 = 110. The divisor is above zero, since start lies below edge and
            // end beyond it.
            next = static_cast<unsigned>(std::min<long long>(256, 256 * (end - edge) / (end - start)));
        }
        taps[static_cast<std::size_t>(i)] = {std::min(first, screenExtent - 1), next};
    }
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, unsigned shareOfB) {
    if (shareOfB == 0 || a == b) {
        return a;
    }
    const unsigned shareOfA = 256 - shareOfB;
    // Red and blue share one multiplication: the shares add up to 256, so blue stays below bit 16
    // and red within 32 bits.
    const std::uint32_t redBlue =
        (((a & 0xFF00FFu) * shareOfA + (b & 0xFF00FFu) * shareOfB) >> 8) & 0xFF00FFu;
    const std::uint32_t green = (((a & 0x00FF00u) * shareOfA + (b & 0x00FF00u) * shareOfB) >> 8) & 0x00FF00u;
    return 0xFF000000u | redBlue | green;
}

}  // namespace

void SharpFramePainter::paint(const platform::Framebuffer& framebuffer, const platform::PixelTarget& target) {
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    mapTaps(columns_, target.width, platform::SCREEN_WIDTH);
    mapTaps(rows_, target.height, platform::SCREEN_HEIGHT);
    upper_.resize(static_cast<std::size_t>(target.width));
    lower_.resize(static_cast<std::size_t>(target.width));
    const auto pixels = framebuffer.pixels();
    const auto screenRow = [&](int y, std::vector<std::uint32_t>& row) {
        const std::uint8_t* indices = pixels.data() + static_cast<std::ptrdiff_t>(y) * platform::SCREEN_WIDTH;
        for (int x = 0; x < target.width; ++x) {
            const Tap& tap = columns_[static_cast<std::size_t>(x)];
            const std::uint32_t left = 0xFF000000u | platform::PALETTE_RGB[indices[tap.first] & 7u];
            row[static_cast<std::size_t>(x)] =
                tap.next == 0
                    ? left
                    : mix(left, 0xFF000000u | platform::PALETTE_RGB[indices[tap.first + 1] & 7u], tap.next);
        }
    };
    // No screen row is numbered -1, so the first window row is stretched afresh.
    int upperRow = -1;
    int lowerRow = -1;
    for (int y = 0; y < target.height; ++y) {
        const Tap& tap = rows_[static_cast<std::size_t>(y)];
        std::uint32_t* out = target.pixels.data() + static_cast<std::ptrdiff_t>(y) * target.pitch;
        if (upperRow != tap.first) {
            // Moving down one screen row may find it already stretched as the lower one; the
            // numbers are swapped with the buffers to stay true to them.
            if (lowerRow == tap.first) {
                std::swap(upper_, lower_);
                std::swap(upperRow, lowerRow);
            } else {
                screenRow(tap.first, upper_);
                upperRow = tap.first;
            }
        }
        if (tap.next == 0) {
            std::memcpy(out, upper_.data(), upper_.size() * sizeof(std::uint32_t));
            continue;
        }
        // The row below exists, as mapTaps gives the last screen row no share of a next.
        if (lowerRow != tap.first + 1) {
            screenRow(tap.first + 1, lower_);
            lowerRow = tap.first + 1;
        }
        for (int x = 0; x < target.width; ++x) {
            out[x] = mix(upper_[static_cast<std::size_t>(x)], lower_[static_cast<std::size_t>(x)], tap.next);
        }
    }
}

}  // namespace display
