#pragma once
// Japanese six-dot braille for what the program says: kana braille with the voiced and
// semi-voiced prefixes and the yōon prefixes, the number sign before digits, the foreign-letter
// (and capital) signs before Latin letters. Kanji are written by their kana reading, the one the
// speech speaks.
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

namespace platform {

/// The kana reading (katakana, UTF-8) of a run of Japanese text that holds kanji.
using KanjiReader = std::function<std::string(std::string_view utf8Run)>;

/// Where Debian's liblouis-data keeps the table.
inline constexpr std::string_view JAPANESE_BRAILLE_TABLE = "/usr/share/liblouis/tables/ja-kantenji.utb";

class KanaBrailleTranslator {
  public:
    /// Nothing when the table cannot be compiled. The reader may be empty: kanji then stay
    /// as the table writes them.
    static std::unique_ptr<KanaBrailleTranslator> create(std::string tablePath, KanjiReader reader);

    /// The cells of Shift JIS text.
    BrailleCells translateSjis(std::string_view sjisText);
    /// The cells of UTF-8 text.
    BrailleCells translate(std::string_view utf8Text);

  private:
    KanaBrailleTranslator(std::string tablePath, KanjiReader reader)
        : tablePath_(std::move(tablePath)), reader_(std::move(reader)) {}

    /// Full-width katakana for the kana of either width and either kind, kanji by their reading.
    std::u32string toKatakanaText(std::u32string_view text);

    std::string tablePath_;
    KanjiReader reader_;
};

}  // namespace platform
