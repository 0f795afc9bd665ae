#pragma once
// Builds the visible window of a longer attributed text into a line buffer: tabs expanded to tab
// stops, the window moved sideways by a scroll step until the caret lies inside it, the end of
// the text (or the cut where it goes on beyond the window) marked.

#include <cstdint>

#include "display/attributed/attr_buff.h"

class MakeDStr {
  public:
    MakeDStr(const AttrBuff* source, std::int16_t scrollStep, std::int16_t tabWidth)
        : source(source), scrollStep(scrollStep), tabWidth(tabWidth) {}

    /// The buffer that receives the window; its size is the window's width in cells.
    void setTarget(AttrBuff* buffer);
    /// Cells that a tab at this source index fills to reach the next tab stop: 1 to tabWidth.
    std::int16_t tabFill(std::int16_t index) const;
    /// Builds the window at start + consumed: 0 when the text ended inside it, 1 when cut.
    std::int16_t buildLine(std::int16_t caret);
    /// Builds the window that holds the caret, moving start by the scroll step; 0 or 1 as
    /// buildLine. Always ends: a move that makes no progress, turns back, or would start the
    /// window beyond the text's end stops the search with the window built last.
    std::int16_t make(std::int16_t caret);

    std::int16_t getStart() const { return start; }
    std::int16_t getConsumed() const { return consumed; }
    std::int16_t getWindowWidth() const { return windowWidth; }

  private:
    /// The source byte at index s, or 0 outside the source's arrays.
    char sourceByte(int s) const;

    const AttrBuff* source;
    std::int16_t scrollStep;
    std::int16_t tabWidth;
    std::int16_t consumed = 0;
    std::int16_t start = 0;
    std::int16_t windowWidth = 0;
    AttrBuff* target = nullptr;
};
