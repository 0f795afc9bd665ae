#pragma once
// A zoomed panel that shows an attributed line: each character in the colour of its attribute,
// and a yellow caret bar under the cell of the caret.

#include <array>
#include <cstdint>

#include "display/attributed/attr_buff.h"
#include "display/zoom_box.h"

/// The line text drawn last by any attributed panel: its first 79 bytes, zero-padded.
std::array<char, 80>& lastShownText();

class ZoomAttrBuff : public ZoomBox {
  public:
    /// As a ZoomBox: drawn empty at once and made the active box.
    ZoomAttrBuff(std::int16_t charSize, std::int16_t font, JBRect rect) : ZoomBox(charSize, font, rect) {}

    /// A solid yellow strip charSize pixels high across one column pitch, nine tenths of a row
    /// pitch below the current position: under the glyph of the cell there.
    void drawCaretBar();
    /// Paints the bar drawn last over in the interior's colour.
    void eraseCaretBar();
    /// Draws the line from cell (1, 1), wrapping as putChar does, with the caret bar under the
    /// caret's cell, also when the caret stands after the last character. The box is redrawn
    /// first every time, so the line always shows as it stands, whether or not its text is the
    /// one drawn last (moving the caret changes no text).
    void drawLine(const AttrBuff& line);
    /// Shows the 80-cell window of the source that holds its position (the caret).
    void show(const AttrBuff& source);

    std::int16_t barX = 0;
    std::int16_t barY = 0;

  private:
    /// Puts the current position on the cell the next character of this many cells goes to and
    /// draws the bar there; nothing when no row is left for it.
    void caretBarBefore(std::int16_t cells);
};
