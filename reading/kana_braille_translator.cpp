#include "reading/kana_braille_translator.h"

#include <liblouis/liblouis.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"

namespace platform {

using platform::decodeUtf8;
using platform::encodeUtf8;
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

bool isKanji(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
           c == 0x3005;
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
                                                                     KanjiReader reader) {
    const std::lock_guard lock(liblouisLock());
    lou_setLogLevel(LOU_LOG_FATAL);
    if (lou_checkTable(tablePath.c_str()) == 0) {
        return nullptr;
    }
    return std::unique_ptr<KanaBrailleTranslator>(
        new KanaBrailleTranslator(std::move(tablePath), std::move(reader)));
}

BrailleCells KanaBrailleTranslator::translateSjis(std::string_view sjisText) {
    return translate(sjisToUtf8(sjisText));
}

std::u32string KanaBrailleTranslator::toKatakanaText(std::u32string_view text) {
    const std::u32string folded = foldForReading(text, [](char32_t) { return false; });
    std::u32string out;
    out.reserve(folded.size());
    std::size_t i = 0;
    while (i < folded.size()) {
        if (!isJapaneseWordCharacter(folded[i])) {
            out.push_back(folded[i]);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < folded.size() && isJapaneseWordCharacter(folded[end])) {
            ++end;
        }
        const std::u32string_view run = std::u32string_view(folded).substr(i, end - i);
        std::u32string kana(run);
        if (reader_ && std::any_of(run.begin(), run.end(), isKanji)) {
            // The reading separates the words it found; braille keeps the text's own spacing.
            kana = platform::decodeUtf8(reader_(platform::encodeUtf8(run)));
            std::erase(kana, U' ');
        }
        out += platform::decodeUtf8(toKatakana(kana));
        i = end;
    }
    return out;
}

BrailleCells KanaBrailleTranslator::translate(std::string_view utf8Text) {
    const std::u32string text = toKatakanaText(platform::decodeUtf8(utf8Text));
    if (text.empty()) {
        return {};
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
        if (isDigit(previous) && readsAsDigitAfterNumber(c)) {
            cells.push_back(CONNECTING_SIGN);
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
    // Some signs bring blanks around them; at either end of an utterance they are nothing to read.
    while (!cells.empty() && cells.back() == 0) {
        cells.pop_back();
    }
    cells.erase(cells.begin(),
                std::find_if(cells.begin(), cells.end(), [](std::uint8_t cell) { return cell != 0; }));
    return cells;
}

}  // namespace platform
