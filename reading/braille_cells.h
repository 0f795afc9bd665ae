#pragma once
// Braille cells as BrlAPI and the virtual display take them: one byte per cell, dot 1 in bit 0
// up to dot 8 in bit 7.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reading {

using BrailleCells = std::vector<std::uint8_t>;

/// The cell of these dots, given as digits ("1256" is シ).
constexpr std::uint8_t cellOfDots(std::string_view dots) {
    std::uint8_t cell = 0;
    for (const char dot : dots) {
        if (dot >= '1' && dot <= '8') {
            cell = static_cast<std::uint8_t>(cell | (1U << (dot - '1')));
        }
    }
    return cell;
}

/// Cells written as the virtual display shows them: dot digits, cells joined by "|", a blank
/// cell empty ("1|12||3456").
std::string dotsText(const BrailleCells& cells);

/// The reverse of dotsText; blanks and unknown characters inside a cell are ignored.
BrailleCells cellsOfDotsText(std::string_view text);

}  // namespace reading
