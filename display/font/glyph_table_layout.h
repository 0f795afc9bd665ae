#pragma once
// The shape of the built-in font's glyph table, shared by the tool that generates it at build
// time and the font that reads it. Glyphs are bitmaps of 16 rows, most significant bit leftmost:
// one byte a row for a half-width glyph (8 × 16), two for a full-width one (16 × 16).

#include <cstddef>
#include <cstdint>
#include <optional>

namespace glyph_table {

constexpr std::size_t GLYPH_ROWS = 16;
constexpr std::size_t HALF_WIDTH_BYTES = GLYPH_ROWS;
constexpr std::size_t FULL_WIDTH_BYTES = GLYPH_ROWS * 2;

/// Trail bytes of two-byte Shift JIS characters span 40h–FCh.
constexpr int FIRST_TRAIL = 0x40;
constexpr int LAST_TRAIL = 0xFC;
constexpr int TRAILS_PER_LEAD = LAST_TRAIL - FIRST_TRAIL + 1;
/// Lead bytes 81h–9Fh and E0h–FCh.
constexpr int LEAD_COUNT = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
constexpr std::size_t FULL_WIDTH_SLOTS = static_cast<std::size_t>(LEAD_COUNT) * TRAILS_PER_LEAD;

/// An index entry of a two-byte character that has no glyph.
constexpr std::uint16_t NO_GLYPH = 0xFFFF;

/// The index slot of a two-byte character, or nothing for bytes outside the lead and trail
/// ranges.
constexpr std::optional<std::size_t> fullWidthSlot(std::uint8_t lead, std::uint8_t trail) {
    int leadIndex = -1;
    if (lead >= 0x81 && lead <= 0x9F)
        leadIndex = lead - 0x81;
    if (lead >= 0xE0 && lead <= 0xFC)
        leadIndex = (0x9F - 0x81 + 1) + (lead - 0xE0);
    if (leadIndex < 0 || trail < FIRST_TRAIL || trail > LAST_TRAIL)
        return std::nullopt;
    return static_cast<std::size_t>(leadIndex * TRAILS_PER_LEAD + (trail - FIRST_TRAIL));
}

/// 1 where the single byte has a half-width glyph.
extern const std::uint8_t HALF_WIDTH_PRESENT[256];
extern const std::uint8_t HALF_WIDTH_GLYPHS[256 * HALF_WIDTH_BYTES];
/// Per two-byte slot: the number of its glyph in FULL_WIDTH_GLYPHS, or NO_GLYPH.
extern const std::uint16_t FULL_WIDTH_INDEX[FULL_WIDTH_SLOTS];
extern const std::uint8_t FULL_WIDTH_GLYPHS[];
extern const std::size_t FULL_WIDTH_GLYPH_COUNT;

}  // namespace glyph_table
