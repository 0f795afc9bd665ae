#pragma once
// The built-in font: a Shift JIS character of one or two bytes to its bitmap.

#include <cstdint>
#include <optional>
#include <string_view>

namespace glyph_font {

struct Glyph {
    /// 8 for a half-width glyph, 16 for a full-width one.
    int widthPixels;
    /// 16 rows of widthPixels / 8 bytes, most significant bit leftmost.
    const std::uint8_t* rows;

    bool pixel(int x, int y) const {
        const int bytesPerRow = widthPixels / 8;
        return (rows[y * bytesPerRow + x / 8] & (0x80 >> (x % 8))) != 0;
    }
};

/// The glyph of a character of one byte (half-width) or two (full-width), or nothing when the
/// font has none for it: bytes that are not a Shift JIS character, or a character outside the font.
std::optional<Glyph> findGlyph(std::string_view character);

/// The number of full-width glyphs the font holds.
std::size_t fullWidthGlyphCount();

}  // namespace glyph_font
