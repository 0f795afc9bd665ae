#include "reading/kana_braille_translator.h"

#include <liblouis/liblouis.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"

namespace reading {

using reading::foldForReading;
using reading::isJapaneseWordCharacter;
using reading::isKatakana;
using reading::toKatakana;

namespace {

/// The table's eight-dot numbering: its dots 2 3 7 5 6 8 are the standard dots 1 to 6, its
/// dots 1 and 4 (the kanji marks above) are kept as dots 7 and 8.
constexpr std::array<std::uint8_t, 8> STANDARD_DOT_OF_TABLE_DOT{7, 1, 2, 8, 4, 5, 3, 6};

/// The marks, in the table's numbering, that open (dots 3 6 7) and close (dots 3 7) a katakana run.
constexpr std::uint8_t TABLE_KATAKANA_OPENING = 0b0110'0100;
constexpr std::uint8_t TABLE_KATAKANA_CLOSING = 0b0100'0100;

/// Dots 3 6: written between a number and a following kana of the ア or ラ row, which would
/// otherwise read as digits.
constexpr std::uint8_t CONNECTING_SIGN = cellOfDots("36");

/// liblouis keeps its compiled tables in one process-wide cache that it does not guard; every
/// call into it goes through this lock, whichever translator makes it.
std::mutex& liblouisLock() {
    static std::mutex lock;
    return lock;
}

std::uint8_t standardCell(std::uint8_t tableCell) {
    std::uint8_t cell = 0;
    for (unsigned dot = 0; dot < 8; ++dot) {
        if ((tableCell & (1U << dot)) != 0) {
            cell = static_cast<std::uint8_t>(cell | (1U << (STANDARD_DOT_OF_TABLE_DOT[dot] - 1)));
        }
    }
    return cell;
}

/// The voiced and semi-voiced marks standing alone (the names of the keys that type them), which
/// the table does not have: the cells of their prefixes, dots 5 and 6. 0 for any other character.
std::uint8_t standaloneMarkCell(char32_t c) {
    if (c == U'\u309B' || c == U'\uFF9E') {
        return cellOfDots("5");
    }
    if (c == U'\u309C' || c == U'\uFF9F') {
        return cellOfDots("6");
    }
    return 0;
}

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

/// The kana whose cells are also digits' cells.
bool readsAsDigitAfterNumber(char32_t c) {
    return std::u32string_view(U"アイウエオラリルレロ").find(c) != std::u32string_view::npos;
}

}  // namespace

std::unique_ptr<KanaBrailleTranslator> KanaBrailleTranslator::create(std::string tablePath,
                                                                     BrailleReader reader) {
    const std::lock_guard lock(liblouisLock());
    lou_setLogLevel(LOU_LOG_FATAL);
    if (lou_checkTable(tablePath.c_str()) == 0) {
        return nullptr;
    }
    return std::unique_ptr<KanaBrailleTranslator>(
        new KanaBrailleTranslator(std::move(tablePath), std::move(reader)));
}

BrailleCells KanaBrailleTranslator::translateSjis(std::string_view sjisText) {
    // A single byte 5Ch is ¥ in Shift JIS (JIS X 0201), as the screen shows it; CP932 makes it
    // a backslash, which would read the ¥ key as the backslash of the ろ key (＼). A trail byte
    // 5Ch is part of its two-byte character and never becomes U+005C.
    std::string utf8 = platform::sjisToUtf8(sjisText);
    for (std::size_t at = utf8.find('\\'); at != std::string::npos; at = utf8.find('\\', at + 2)) {
        utf8.replace(at, 1, "\u00A5");
    }
    return translate(utf8);
}

std::u32string KanaBrailleTranslator::writtenText(std::string_view utf8Text) {
    if (reader_) {
        return platform::decodeUtf8(reader_(utf8Text));
    }
    const std::u32string folded =
        foldForReading(platform::decodeUtf8(utf8Text), [](char32_t) { return false; });
    return platform::decodeUtf8(toKatakana(folded));
}

namespace {

enum class RunKind { Blank, Kana, Number, Latin, Sign };

bool isLatinLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

RunKind kindOf(char32_t c) {
    if (c == U' ') {
        return RunKind::Blank;
    }
    if (isDigit(c)) {
        return RunKind::Number;
    }
    if (isLatinLetter(c)) {
        return RunKind::Latin;
    }
    if (isJapaneseWordCharacter(c)) {
        return RunKind::Kana;
    }
    return RunKind::Sign;
}

/// Where the run that starts at i ends: a number takes its decimal point, a sign is one
/// character, a blank is one cell.
std::size_t runEnd(std::u32string_view text, std::size_t i) {
    const RunKind kind = kindOf(text[i]);
    std::size_t end = i + 1;
    if (kind == RunKind::Sign || kind == RunKind::Blank) {
        return end;
    }
    while (end < text.size()) {
        if (kindOf(text[end]) == kind) {
            ++end;
        } else if (kind == RunKind::Number && text[end] == U'.' && end + 1 < text.size() &&
                   isDigit(text[end + 1])) {
            end += 2;
        } else {
            break;
        }
    }
    return end;
}

}  // namespace

BrailleCells KanaBrailleTranslator::translate(std::string_view utf8Text) {
    const std::u32string text = writtenText(utf8Text);
    BrailleCells cells;
    std::optional<RunKind> previousKind;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t end = runEnd(text, i);
        const std::u32string_view run = std::u32string_view(text).substr(i, end - i);
        const RunKind kind = kindOf(run.front());
        if (kind == RunKind::Blank) {
            cells.push_back(0);
        } else {
            // Each run on its own, so that every Latin word gets its foreign-letter sign and
            // every number its number sign, whatever stands beside them.
            const BrailleCells own = runCells(run);
            if (kind == RunKind::Kana && previousKind &&
                ((*previousKind == RunKind::Number && readsAsDigitAfterNumber(run.front())) ||
                 *previousKind == RunKind::Latin)) {
                // Kana right after a number would read as its digits, after Latin letters as
                // letters: the connecting sign ends the number or the letters.
                cells.push_back(CONNECTING_SIGN);
            }
            cells.insert(cells.end(), own.begin(), own.end());
        }
        previousKind = kind;
        i = end;
    }
    // Some signs bring blanks around them; at either end of an utterance they are nothing to read.
    while (!cells.empty() && cells.back() == 0) {
        cells.pop_back();
    }
    cells.erase(cells.begin(),
                std::find_if(cells.begin(), cells.end(), [](std::uint8_t cell) { return cell != 0; }));
    return cells;
}

BrailleCells KanaBrailleTranslator::runCells(std::u32string_view text) {
    if (text.size() == 1) {
        if (const std::uint8_t mark = standaloneMarkCell(text[0]); mark != 0) {
            return {mark};
        }
    }
    static_assert(sizeof(widechar) == sizeof(char32_t));
    std::vector<widechar> input(text.begin(), text.end());
    std::vector<widechar> output;
    std::vector<int> inputPositions;
    for (std::size_t capacity = input.size() * 8 + 16;; capacity *= 2) {
        output.assign(capacity, 0);
        inputPositions.assign(capacity, 0);
        int inputLength = static_cast<int>(input.size());
        int outputLength = static_cast<int>(capacity);
        const std::lock_guard lock(liblouisLock());
        if (lou_translate(tablePath_.c_str(), input.data(), &inputLength, output.data(), &outputLength,
                          nullptr, nullptr, nullptr, inputPositions.data(), nullptr, dotsIO | ucBrl) == 0) {
            return {};
        }
        if (inputLength == static_cast<int>(input.size()) && outputLength < static_cast<int>(capacity)) {
            output.resize(static_cast<std::size_t>(outputLength));
            break;
        }
    }

    // The cells of one input character share its position; a katakana character's group may
    // begin with the opening mark and end with the closing one. No kana's own cells begin or end
    // so, since neither mark is a kana.
    BrailleCells cells;
    cells.reserve(output.size());
    char32_t previous = 0;
    std::size_t j = 0;
    while (j < output.size()) {
        const int position = inputPositions[j];
        std::size_t end = j;
        while (end < output.size() && inputPositions[end] == position) {
            ++end;
        }
        const char32_t c = position >= 0 && static_cast<std::size_t>(position) < text.size()
                               ? text[static_cast<std::size_t>(position)]
                               : 0;
        std::size_t first = j;
        std::size_t last = end;
        const auto tableCell = [&](std::size_t k) { return static_cast<std::uint8_t>(output[k] & 0xFF); };
        std::size_t opening = first;
        while (opening < last && tableCell(opening) == 0) {
            ++opening;  // the table's blank after Latin letters comes before the mark
        }
        bool dropOpening = false;
        if (isKatakana(c)) {
            dropOpening = last - opening > 1 && tableCell(opening) == TABLE_KATAKANA_OPENING;
            if (last - first > 1 && tableCell(last - 1) == TABLE_KATAKANA_CLOSING) {
                --last;
            }
        } else if (isKatakana(previous) && last - first > 1 && tableCell(first) == TABLE_KATAKANA_CLOSING) {
            // A run closed by the space after it carries the mark on the space.
            ++first;
        }
        if (const std::uint8_t mark = standaloneMarkCell(c); mark != 0) {
            cells.push_back(mark);
        } else {
            for (std::size_t k = first; k < last; ++k) {
                if (!(dropOpening && k == opening)) {
                    cells.push_back(standardCell(tableCell(k)));
                }
            }
        }
        previous = c;
        j = end;
    }
    while (!cells.empty() && cells.back() == 0) {
        cells.pop_back();
    }
    cells.erase(cells.begin(),
                std::find_if(cells.begin(), cells.end(), [](std::uint8_t cell) { return cell != 0; }));
    return cells;
}

}  // namespace reading
