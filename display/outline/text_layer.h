#pragma once
// The characters on the screen when the text is drawn from an outline font. The framebuffer
// keeps the fills and lines; the text layer keeps, for each screen pixel, which character's cell
// covers it, so that the frame painter draws that character at the window's own resolution.
// Drawing over a cell afterwards (a bar, a line, another character) takes the pixels it covers
// away from the character, just as it would overwrite a bitmap glyph's pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/framebuffer.h"

namespace display {

/// One character as drawn: its cell in screen pixels and how it is drawn.
struct PlacedCharacter {
    /// Zero for bytes that form no character: drawn as a hollow box.
    char32_t codePoint = 0;
    std::int16_t left = 0;
    std::int16_t top = 0;
    /// 8 × size (half width) or 16 × size (full width) by 16 × size.
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint8_t colour = 7;
    bool bold = false;
};

class TextLayer {
  public:
    TextLayer();

    /// The character takes the pixels of its cell that lie inside the clip area (inclusive
    /// screen pixels, already within the screen).
    void place(const PlacedCharacter& character, int clipLeft, int clipTop, int clipRight, int clipBottom);
    /// Whatever covered these pixels is gone (inclusive screen pixels, already within the screen).
    void erase(int left, int top, int right, int bottom);
    void erasePixel(int x, int y);
    /// The whole screen without characters.
    void clear();

    /// Zero where no character covers the pixel, else the character's number for character().
    std::uint16_t ownerAt(int x, int y) const {
        return owners_[static_cast<std::size_t>(y) * platform::SCREEN_WIDTH + static_cast<std::size_t>(x)];
    }
    std::span<const std::uint16_t> owners() const { return owners_; }
    const PlacedCharacter& character(std::uint16_t owner) const { return characters_[owner - 1u]; }
    /// Changes with every change to the layer.
    std::uint64_t generation() const { return generation_; }
    /// Characters kept, some of them perhaps wholly drawn over since.
    std::size_t characterCount() const { return characters_.size(); }

  private:
    /// Drops the characters no pixel refers to any longer and renumbers the rest.
    void compact();

    std::vector<PlacedCharacter> characters_;
    std::vector<std::uint16_t> owners_;
    std::uint64_t generation_ = 0;
};

}  // namespace display
