/*
 * Draws lines, filled bars and text in eight colours, with coordinates counted from the viewport's
 * corner. Lines reach the framebuffer pixel by pixel through plot; bars, viewport clearing and
 * bitmap glyphs go through fillArea, which makes the last clamp to the screen. While a text layer
 * is attached, characters are placed in it instead of becoming pixels, and later plots and fills
 * take the covered pixels away from it, so that drawing order holds across both. Without a
 * framebuffer nothing is drawn, yet state such as the current position still changes.
 */
#include "display/graphics_device.h"

#include <algorithm>
#include <cstdlib>

#include "display/display_observer.h"
#include "display/font/glyph_font.h"
#include "platform/sjis.h"

namespace bgi {
namespace {

constexpr int GLYPH_HEIGHT = 16;
constexpr int HALF_CELL_WIDTH = 8;

// Keeps the low three bits, so that any number becomes a colour from 0 to 7: 9 draws as 1, and -1
// as 7.
std::uint8_t screenColour(std::int16_t colour) {
    return static_cast<std::uint8_t>(colour & 7);
}

// Shown for a character the font has no glyph for: a hollow box inside the cell, so that the
// gap is visible and nothing random is drawn.
constexpr std::uint8_t REPLACEMENT_HALF_WIDTH[16] = {
    0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00, 0x00,
};
constexpr std::uint8_t REPLACEMENT_FULL_WIDTH[32] = {
    0x00, 0x00, 0x00, 0x00, 0x7F, 0xFE, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02,
    0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x7F, 0xFE, 0x00, 0x00, 0x00, 0x00,
};

/// The length of the next character of a Shift JIS text: two bytes for a lead byte followed by
/// one more non-zero byte, else one.
std::size_t characterLength(std::string_view text) {
    // The size is tested first, so text[1] is not read when a lead byte ends the text; that byte
    // then counts as a character of its own.
    if (text.size() >= 2 && platform::isSjisLeadByte(static_cast<std::uint8_t>(text[0])) && text[1] != '\0') {
        return 2;
    }
    return 1;
}

// Without a zero byte, find returns npos and substr keeps the whole text.
std::string_view untilZeroByte(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

}  // namespace

// Only pointers are kept, so the framebuffer and the observer must outlive the device's use of
// them. The framebuffer is set before setDefaults, because clearDevice skips the fill while there
// is none.
void GraphicsDevice::open(platform::Framebuffer& framebuffer, DisplayObserver* observer) {
    framebuffer_ = &framebuffer;
    observer_ = observer;
    setDefaults();
}

void GraphicsDevice::close() {
    framebuffer_ = nullptr;
    observer_ = nullptr;
}

// The text layer and the bold flag are not among the defaults: both stay as they were set, though
// clearDevice empties an attached layer.
void GraphicsDevice::setDefaults() {
    viewport_ = {0, 0, platform::SCREEN_WIDTH - 1, platform::SCREEN_HEIGHT - 1, 1};
    colour_ = 7;
    fillPattern_ = SOLID_FILL;
    fillColour_ = 7;
    font_ = 0;
    direction_ = 0;
    charSize_ = 1;
    clearDevice();
}

// Clears the whole screen whatever the viewport is. The position goes back to (0, 0) even when no
// framebuffer is bound.
void GraphicsDevice::clearDevice() {
    currentX_ = 0;
    currentY_ = 0;
    if (framebuffer_ == nullptr)
        return;
    framebuffer_->fill(0);
    if (textLayer_ != nullptr)
        textLayer_->clear();
}

// A rectangle that leaves the screen or has its edges swapped is ignored, and the old viewport and
// position stay. The edges are inclusive, so on the 640-pixel screen a right edge of 639 is
// accepted and 640 is not. drawableArea relies on this check to stay on the screen.
void GraphicsDevice::setViewport(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom,
                                 std::int16_t clip) {
    const bool onScreen = left >= 0 && left <= right && right < platform::SCREEN_WIDTH && top >= 0 &&
                          top <= bottom && bottom < platform::SCREEN_HEIGHT;
    if (!onScreen)
        return;
    viewport_ = {left, top, right, bottom, clip};
    currentX_ = 0;
    currentY_ = 0;
}

// Paints colour 0 whatever the fill style and the clip flag are.
void GraphicsDevice::clearViewport() {
    fillArea({viewport_.left, viewport_.top, viewport_.right, viewport_.bottom}, 0);
    currentX_ = 0;
    currentY_ = 0;
}

GraphicsDevice::Area GraphicsDevice::drawableArea() const {
    if (viewport_.clip != 0)
        return {viewport_.left, viewport_.top, viewport_.right, viewport_.bottom};
    return {0, 0, platform::SCREEN_WIDTH - 1, platform::SCREEN_HEIGHT - 1};
}

// Takes x and y relative to the viewport, but area in screen pixels. The caller has checked the
// framebuffer, and area must lie on the screen: erasePixel indexes its table without a bounds
// check.
void GraphicsDevice::plot(int x, int y, std::uint8_t colour, const Area& area) {
    const int screenX = viewport_.left + x;
    const int screenY = viewport_.top + y;
    if (screenX < area.left || screenX > area.right || screenY < area.top || screenY > area.bottom)
        return;
    framebuffer_->set(screenX, screenY, colour);
    if (textLayer_ != nullptr)
        textLayer_->erasePixel(screenX, screenY);
}

void GraphicsDevice::fillArea(Area area, std::uint8_t colour) {
    if (framebuffer_ == nullptr)
        return;
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, platform::SCREEN_WIDTH - 1);
    area.bottom = std::min(area.bottom, platform::SCREEN_HEIGHT - 1);
    // An area wholly off the screen ends up with crossed edges after the clamp: columns 650 to 700
    // become 650 to 639, and nothing is filled.
    if (area.left > area.right || area.top > area.bottom)
        return;
    auto pixels = framebuffer_->pixels();
    for (int y = area.top; y <= area.bottom; ++y) {
        auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * platform::SCREEN_WIDTH;
        // The right edge is inclusive while the end given to std::fill is not, hence the + 1.
        std::fill(row + area.left, row + area.right + 1, colour);
    }
    // The layer gets the clamped edges, since its erase does no clamping of its own.
    if (textLayer_ != nullptr)
        textLayer_->erase(area.left, area.top, area.right, area.bottom);
}

void GraphicsDevice::line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    if (framebuffer_ == nullptr)
        return;
    const Area area = drawableArea();
    const std::uint8_t colour = screenColour(colour_);
    // Bresenham over the whole line, every step in integers; each pixel is clipped alone, so a
    // clipped line keeps exactly the pixels of the unclipped one.
    int x = x1;
    int y = y1;
    const int dx = std::abs(x2 - x1);
    // dy is kept negative so that one error term serves both axes. From (0, 0) to (3, 1), dx is 3,
    // dy is -1 and the error starts at 2; the loop plots (0, 0), (1, 0), (2, 1) and (3, 1).
    const int dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1;
    const int stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    while (true) {
        plot(x, y, colour, area);
        // Tested after plotting, so the end point is drawn too and a line with equal ends gives
        // one pixel.
        if (x == x2 && y == y2)
            break;
        // Both tests below use the value from before either correction; that lets one pass step in
        // x and y together, a diagonal move.
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

// The position moves to the end point even if the line was clipped away or not drawn at all.
void GraphicsDevice::lineTo(std::int16_t x, std::int16_t y) {
    line(currentX_, currentY_, x, y);
    moveTo(x, y);
}

void GraphicsDevice::bar(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
    if (framebuffer_ == nullptr)
        return;
    const Area limit = drawableArea();
    // The corners may come in any order; they are sorted here and moved from viewport to screen
    // coordinates. If clipping leaves nothing, the crossed edges make fillArea return.
    Area area{viewport_.left + std::min(left, right), viewport_.top + std::min(top, bottom),
              viewport_.left + std::max(left, right), viewport_.top + std::max(top, bottom)};
    area.left = std::max(area.left, limit.left);
    area.top = std::max(area.top, limit.top);
    area.right = std::min(area.right, limit.right);
    area.bottom = std::min(area.bottom, limit.bottom);
    // An empty fill paints colour 0 over the area; it does not leave the old pixels standing.
    fillArea(area, fillPattern_ == EMPTY_FILL ? std::uint8_t{0} : screenColour(fillColour_));
}

void GraphicsDevice::setTextStyle(std::int16_t font, std::int16_t direction, std::int16_t charSize) {
    font_ = font;
    direction_ = direction;
    // A size below 1 would give cells no width or height, so it is raised to 1.
    charSize_ = std::clamp<std::int16_t>(charSize, 1, MAX_CHAR_SIZE);
}

std::int16_t GraphicsDevice::textHeight(std::string_view) const {
    return static_cast<std::int16_t>(GLYPH_HEIGHT * charSize_);
}

// Counts bytes, not characters: a two-byte character is two half cells wide. One two-byte and one
// single-byte character at size 2 give 8 * 2 * 3 = 48 pixels.
std::int16_t GraphicsDevice::textWidth(std::string_view text) const {
    return static_cast<std::int16_t>(HALF_CELL_WIDTH * charSize_ *
                                     static_cast<int>(untilZeroByte(text).size()));
}

// Each character is drawn at the current position before the position moves on by its width. A
// character that clipping drops still takes its space, and the row never changes.
void GraphicsDevice::outText(std::string_view text) {
    text = untilZeroByte(text);
    while (!text.empty()) {
        const std::string_view character = text.substr(0, characterLength(text));
        drawCharacter(character);
        currentX_ = static_cast<std::int16_t>(currentX_ + textWidth(character));
        text.remove_prefix(character.size());
    }
}

void GraphicsDevice::drawCharacter(std::string_view character) {
    if (framebuffer_ == nullptr)
        return;
    const int size = charSize_;
    const int glyphWidth = HALF_CELL_WIDTH * static_cast<int>(character.size());
    const int left = viewport_.left + currentX_;
    const int top = viewport_.top + currentY_;
    const int right = left + glyphWidth * size - 1;
    const int bottom = top + GLYPH_HEIGHT * size - 1;
    // With clipping on, a character whose cell crosses the viewport's edge is dropped whole. With
    // clipping off it is cut at the screen's edge instead.
    if (viewport_.clip != 0 && (left < viewport_.left || top < viewport_.top || right > viewport_.right ||
                                bottom > viewport_.bottom)) {
        return;
    }

    if (textLayer_ != nullptr) {
        // The same cell, clipped to the screen the way the bitmap's pixels would be.
        display::PlacedCharacter placed;
        // Code point 0 makes the outline font show its hollow box. A character the bitmap font
        // lacks is therefore shown as missing in both kinds of text, even if the outline font has
        // it.
        placed.codePoint =
            glyph_font::findGlyph(character) ? platform::sjisCharToCodePoint(character).value_or(0) : 0;
        placed.left = static_cast<std::int16_t>(left);
        placed.top = static_cast<std::int16_t>(top);
        placed.width = static_cast<std::int16_t>(glyphWidth * size);
        placed.height = static_cast<std::int16_t>(GLYPH_HEIGHT * size);
        placed.colour = screenColour(colour_);
        placed.bold = bold_;
        textLayer_->place(placed, 0, 0, platform::SCREEN_WIDTH - 1, platform::SCREEN_HEIGHT - 1);
        return;
    }
    const auto found = glyph_font::findGlyph(character);
    const glyph_font::Glyph glyph =
        found ? *found
              : glyph_font::Glyph{glyphWidth,
                                  glyphWidth == 8 ? REPLACEMENT_HALF_WIDTH : REPLACEMENT_FULL_WIDTH};
    const std::uint8_t colour = screenColour(colour_);
    for (int row = 0; row < GLYPH_HEIGHT; ++row) {
        for (int column = 0; column < glyph.widthPixels; ++column) {
            if (!glyph.pixel(column, row))
                continue;
            // Each set glyph pixel becomes a block of size × size: at size 2, column 3 of row 1
            // covers left + 6 to left + 7 and top + 2 to top + 3. Unset pixels are skipped, so the
            // background shows through.
            const int x = left + column * size;
            const int y = top + row * size;
            fillArea({x, y, x + size - 1, y + size - 1}, colour);
        }
    }
}

}  // namespace bgi
