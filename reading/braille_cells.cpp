/*
 * Converts braille cells to text of dot digits and back, one function for each direction.
 */
#include "reading/braille_cells.h"

namespace reading {

std::string dotsText(const BrailleCells& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            out += '|';
        }
        for (int dot = 0; dot < 8; ++dot) {
            if ((cells[i] & (1U << dot)) != 0) {
                out += static_cast<char>('1' + dot);
            }
        }
    }
    return out;
}

BrailleCells cellsOfDotsText(std::string_view text) {
    BrailleCells cells;
    // Empty text means no cells; the loop below would make one blank cell of it.
    if (text.empty()) {
        return cells;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        cells.push_back(
            cellOfDots(text.substr(start, bar == std::string_view::npos ? text.npos : bar - start)));
        if (bar == std::string_view::npos) {
            break;
        }
        // After a trailing bar, start equals the size, which substr accepts: "1|" gives dot 1,
        // then a blank cell.
        start = bar + 1;
    }
    return cells;
}

}  // namespace reading
