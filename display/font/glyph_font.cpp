/*
 * Finds a glyph by the byte count of the character: one byte indexes the half-width table
 * directly, two pass through a slot and an index entry to the bitmap.
 */
#include "display/font/glyph_font.h"

#include "display/font/glyph_table_layout.h"

namespace glyph_font {

std::optional<Glyph> findGlyph(std::string_view character) {
    if (character.size() == 1) {
        const auto byte = static_cast<std::uint8_t>(character[0]);
        if (glyph_table::HALF_WIDTH_PRESENT[byte] == 0)
            return std::nullopt;
        return Glyph{8, &glyph_table::HALF_WIDTH_GLYPHS[byte * glyph_table::HALF_WIDTH_BYTES]};
    }
    if (character.size() == 2) {
        const auto slot = glyph_table::fullWidthSlot(static_cast<std::uint8_t>(character[0]),
                                                     static_cast<std::uint8_t>(character[1]));
        if (!slot)
            return std::nullopt;
        // Several slots may hold the same glyph number, because the generator stores each code
        // point's bitmap once; number 3 starts at byte 96.
        const std::uint16_t index = glyph_table::FULL_WIDTH_INDEX[*slot];
        if (index == glyph_table::NO_GLYPH)
            return std::nullopt;
        return Glyph{16, &glyph_table::FULL_WIDTH_GLYPHS[index * glyph_table::FULL_WIDTH_BYTES]};
    }
    return std::nullopt;
}

std::size_t fullWidthGlyphCount() {
    return glyph_table::FULL_WIDTH_GLYPH_COUNT;
}

}  // namespace glyph_font
