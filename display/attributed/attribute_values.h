#pragma once
// The attribute byte that goes with every text byte of an attributed line: what the byte is
// (plain, marked, the caret, the end, tab fill, the cut), its letter in a stream dump and the
// colour it is drawn in.

#include <cstdint>

constexpr std::uint8_t ATTR_PLAIN = 0x00;
constexpr std::uint8_t ATTR_MARK = 0x01;
constexpr std::uint8_t ATTR_CARET = 0x02;
constexpr std::uint8_t ATTR_END = 0x04;
constexpr std::uint8_t ATTR_TAB = 0x08;
/// Drawn in green; nothing sets it yet, but a line may carry it.
constexpr std::uint8_t ATTR_GREEN = 0x10;
constexpr std::uint8_t ATTR_CUT = 0x80;

/// The letter of an attribute in a stream dump; values are taken whole, so a combination such
/// as caret and end (6) is '?'.
constexpr char attributeLetter(std::uint8_t attribute) {
    switch (attribute) {
        case ATTR_PLAIN:
            return ' ';
        case ATTR_MARK:
            return 'M';
        case ATTR_CARET:
            return 'C';
        case ATTR_END:
            return '<';
        case ATTR_TAB:
            return 'T';
        default:
            return '?';
    }
}

/// The colour a byte with this attribute is drawn in, taken whole like the letter.
constexpr std::int16_t attributeColour(std::uint8_t attribute) {
    switch (attribute) {
        case ATTR_PLAIN:
            return 15;  // white
        case ATTR_MARK:
            return 3;  // cyan
        case ATTR_CARET:
            return 14;  // yellow
        case ATTR_END:
            return 4;  // red
        case ATTR_TAB:
            return 5;  // magenta
        case ATTR_GREEN:
            return 2;  // green
        default:
            return 14;  // yellow: the cut and every combination
    }
}
