#pragma once
// Japanese six-dot braille for what the program says: kana braille with the voiced and
// semi-voiced prefixes and the yōon prefixes, the number sign before digits, the foreign-letter
// (and capital) signs before every Latin run. The text is written from its reading, the one the
// speech speaks (particles as ワ and エ, long o and u as ー, blanks by 文節, numbers in digits),
// which the reader gives.
//
// The cells come from liblouis' Japanese table (ja-kantenji.utb). Its kana, digits, Latin
// letters and punctuation are the standard six-dot cells, written in its eight-dot numbering
// (the six dots one row lower, kanji marks above); text goes in as full-width katakana, the
// table's own marks that open and close a katakana run are not part of kana braille and are
// left out, and the numbering is turned back into the standard six dots.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "reading/braille_cells.h"

namespace reading {

/// What braille writes for a whole UTF-8 text: katakana as read, digits, Latin letters,
/// punctuation and blanks (reading::TextReading::written).
using BrailleReader = std::function<std::string(std::string_view utf8Text)>;

/// Where Debian's liblouis-data keeps the table.
inline constexpr std::string_view JAPANESE_BRAILLE_TABLE = "/usr/share/liblouis/tables/ja-kantenji.utb";

class KanaBrailleTranslator {
  public:
    /// Nothing when the table cannot be compiled. The reader may be empty: kana are then
    /// written as spelled, and kanji as the table writes them.
    static std::unique_ptr<KanaBrailleTranslator> create(std::string tablePath, BrailleReader reader);

    /// The cells of Shift JIS text.
    BrailleCells translateSjis(std::string_view sjisText);
    /// The cells of UTF-8 text.
    BrailleCells translate(std::string_view utf8Text);

  private:
    KanaBrailleTranslator(std::string tablePath, BrailleReader reader)
        : tablePath_(std::move(tablePath)), reader_(std::move(reader)) {}

    /// The written text: the reader's, or without one full-width katakana for the kana of either
    /// width and either kind.
    std::u32string writtenText(std::string_view utf8Text);
    /// The table's cells for one run of one kind (kana, a number, a Latin word, a sign), without
    /// blanks at its ends.
    BrailleCells runCells(std::u32string_view run);

    std::string tablePath_;
    BrailleReader reader_;
};

}  // namespace reading
