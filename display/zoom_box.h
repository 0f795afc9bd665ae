#pragma once
// A framed, filled panel with a grid of enlarged character cells over its interior, into which
// Shift JIS text is written cell by cell. All boxes share the one graphics state; the box that
// set it last is the active one, and any other box redraws itself empty before it writes again.

#include <cstdint>
#include <string_view>

#include "display/bgi.h"
#include "display/jb_rect.h"

/// The result of output that found no cell for its character.
constexpr std::int16_t BOX_FULL = 255;

// What all boxes share lives as long as the run of the program (platform/run_state.h).
/// Boxes constructed so far; each construction's new value is that box's serial.
std::int16_t& serialCounter();
/// The serial of the box that last set the viewport and text style.
std::int16_t& lastActiveSerial();
/// The current viewport as getviewsettings last reported it.
bgi::viewporttype& viewportSettings();

class ZoomBox {
  public:
    ZoomBox(std::int16_t charSize, std::int16_t font, JBRect rect);
    virtual ~ZoomBox();
    ZoomBox(const ZoomBox&) = delete;
    ZoomBox& operator=(const ZoomBox&) = delete;

    void setColors(std::int16_t text, std::int16_t frame, std::int16_t fill);
    void redraw();
    void centre();
    /// Takes the text up to its end or its first zero byte.
    std::int16_t putString(std::string_view text);
    /// One character of 1 or 2 bytes.
    virtual std::int16_t putChar(std::string_view character);
    void setCursor(std::int16_t column, std::int16_t row);
    std::int16_t advance(std::int16_t cells);
    std::int16_t newLine();
    void activate();
    void reset();
    void applyTextStyle();
    void measure();
    void fillBackground(std::int16_t color, std::int16_t pattern);
    void setSpacing(std::int16_t x, std::int16_t y);
    void setCharSize(std::int16_t n) { charSize = n; }
    void setFont(std::int16_t n) { font = n; }
    /// The outline font's bold weight for this box's text.
    void setBold(bool on) {
        bold = on;
        applyTextStyle();
    }
    void setRect(const JBRect& r) { rect = r; }
    void setOrigin(std::int16_t x, std::int16_t y) {
        originX = x;
        originY = y;
    }

    std::int16_t columnPitch() const;
    std::int16_t rowPitch() const;

    // The members are open to subclasses and to tests, as the box's own record.
    std::int16_t font = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t columns = 0;
    std::int16_t rows = 0;
    std::int16_t originX = 0;
    std::int16_t originY = 0;
    std::int16_t textColor = 0;
    std::int16_t fillColor = 0;
    std::int16_t frameColor = 0;
    std::int16_t fillPattern = 0;
    JBRect rect;
    std::int16_t cursorColumn = 1;
    std::int16_t cursorRow = 1;
    std::int16_t charSize = 1;
    std::int16_t cellHeight = 0;
    std::int16_t cellWidth = 0;
    std::int16_t spacingX = 0;
    std::int16_t spacingY = 0;
    std::int16_t serial = 0;
    bool bold = false;
};
