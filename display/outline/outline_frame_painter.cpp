/*
 * Paints a window frame in two passes: the framebuffer is enlarged into the target first, then the
 * text layer's characters are blended over it. Both passes use the same column and row maps,
 * rebuilt at the start of each paint, so a character lands exactly on the window pixels that show
 * its screen pixels. The font's cache is trimmed between the passes, before any cell is fetched
 * for the frame.
 */
#include "display/outline/outline_frame_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace display {
namespace {

/// The screen pixel each window pixel shows: the one under the window pixel's centre.
void mapPixels(std::vector<int>& map, int windowExtent, int screenExtent) {
    map.resize(static_cast<std::size_t>(windowExtent));
    for (int i = 0; i < windowExtent; ++i) {
        // With 1280 window pixels for 640, pixel 1 gives 3 * 640 / 2560 = 0 and pixel 2 gives 5 *
        // 640 / 2560 = 1, so each screen pixel is shown twice.
        const int source =
            static_cast<int>((static_cast<long long>(2 * i + 1) * screenExtent) / (2LL * windowExtent));
        map[static_cast<std::size_t>(i)] = std::min(source, screenExtent - 1);
    }
}

/// Where a screen coordinate's edge falls in the window: the first window pixel whose centre
/// lies at or beyond it, so that a cell's pixels in the window are exactly those mapped into it.
int windowEdge(int screenCoordinate, int windowExtent, int screenExtent) {
    // Smallest i with (2i + 1) · screen ≥ 2 · coordinate · window.
    const long long numerator = 2LL * screenCoordinate * windowExtent - screenExtent;
    // Integer division rounds towards zero, so the rounding up below works only for positive
    // values; edges left of or above the window become 0.
    if (numerator <= 0) {
        return 0;
    }
    // Division rounded up. Screen column 8 of 640 in a window of 960 gives (14720 + 1279) / 1280 =
    // 12, and window pixel 12 is indeed the first that mapPixels sends to column 8.
    return static_cast<int>((numerator + 2LL * screenExtent - 1) / (2LL * screenExtent));
}

std::uint32_t opaque(std::uint8_t colour) {
    return 0xFF000000u | platform::PALETTE_RGB[colour & 7u];
}

// Mixes each of the three colour bytes on its own. The added 127 rounds to the nearest value;
// alpha 0 gives under exactly and 255 gives over.
std::uint32_t blend(std::uint32_t under, std::uint32_t over, unsigned alpha) {
    std::uint32_t result = 0xFF000000u;
    for (const int shift : {0, 8, 16}) {
        const unsigned below = (under >> shift) & 0xFFu;
        const unsigned above = (over >> shift) & 0xFFu;
        const unsigned mixed = (below * (255u - alpha) + above * alpha + 127u) / 255u;
        result |= mixed << shift;
    }
    return result;
}

}  // namespace

void OutlineFramePainter::paint(const platform::Framebuffer& framebuffer,
                                const platform::PixelTarget& target) {
    // A negative extent would become a huge size in the resize of mapPixels.
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    mapPixels(sourceColumn_, target.width, platform::SCREEN_WIDTH);
    mapPixels(sourceRow_, target.height, platform::SCREEN_HEIGHT);
    const auto pixels = framebuffer.pixels();
    // The fills and lines. Window rows that show the same screen row are copies of each other.
    int previousSource = -1;
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* row = target.pixels.data() + static_cast<std::ptrdiff_t>(y) * target.pitch;
        const int source = sourceRow_[static_cast<std::size_t>(y)];
        // Source rows never decrease down the window, so equal ones are neighbours. The row above
        // can be copied because it holds no text yet: characters come only after this loop. The
        // start value of -1 keeps the first row from matching.
        if (source == previousSource) {
            std::memcpy(row, row - target.pitch,
                        static_cast<std::size_t>(target.width) * sizeof(std::uint32_t));
            continue;
        }
        previousSource = source;
        const std::uint8_t* indices =
            pixels.data() + static_cast<std::ptrdiff_t>(source) * platform::SCREEN_WIDTH;
        for (int x = 0; x < target.width; ++x) {
            row[x] = opaque(indices[sourceColumn_[static_cast<std::size_t>(x)]]);
        }
    }
    // The characters that still own a pixel.
    font_.trimCache();
    // One entry more than there are characters, because owner 0 stands for a pixel without one.
    live_.assign(layer_.characterCount() + 1, 0);
    for (const std::uint16_t owner : layer_.owners()) {
        live_[owner] = 1;
    }
    for (std::size_t owner = 1; owner < live_.size(); ++owner) {
        if (live_[owner] != 0) {
            paintCharacter(static_cast<std::uint16_t>(owner), target);
        }
    }
}

void OutlineFramePainter::paintCharacter(std::uint16_t owner, const platform::PixelTarget& target) {
    const PlacedCharacter& character = layer_.character(owner);
    const int left = windowEdge(character.left, target.width, platform::SCREEN_WIDTH);
    const int right = windowEdge(character.left + character.width, target.width, platform::SCREEN_WIDTH);
    const int top = windowEdge(character.top, target.height, platform::SCREEN_HEIGHT);
    const int bottom = windowEdge(character.top + character.height, target.height, platform::SCREEN_HEIGHT);
    // In a window smaller than the screen a cell can shrink to nothing.
    if (left >= right || top >= bottom) {
        return;
    }
    const CellCoverage cell = font_.render(character.codePoint, right - left, bottom - top, character.bold);
    const std::uint32_t colour = opaque(character.colour);
    // A cell that runs past the screen's right or bottom edge is rendered at its full size and cut
    // here.
    for (int y = top; y < std::min(bottom, target.height); ++y) {
        const std::uint16_t* owners =
            layer_.owners().data() +
            static_cast<std::ptrdiff_t>(sourceRow_[static_cast<std::size_t>(y)]) * platform::SCREEN_WIDTH;
        std::uint32_t* row = target.pixels.data() + static_cast<std::ptrdiff_t>(y) * target.pitch;
        const std::uint8_t* coverage =
            cell.coverage.data() + static_cast<std::ptrdiff_t>(y - top) * cell.width;
        for (int x = left; x < std::min(right, target.width); ++x) {
            const unsigned alpha = coverage[x - left];
            // Ownership is looked up for the screen pixel under this window pixel, so whatever was
            // drawn later over part of the character hides just that part.
            if (alpha == 0 || owners[sourceColumn_[static_cast<std::size_t>(x)]] != owner) {
                continue;
            }
            // Partial coverage mixes with what the target already holds, which is why the first
            // pass must be complete.
            row[x] = alpha == 255 ? colour : blend(row[x], colour, alpha);
        }
    }
}

}  // namespace display
