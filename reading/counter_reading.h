#pragma once
// A number with the counter after it (3本, 1分, 4月, 20歳, 1年生), read the way the pair is said:
// the number's last sound may change (イッポン), the counter's first sound may change (サンボン),
// and some pairs have a reading of their own (ヒトリ, フツカ, ハタチ).

#include <optional>
#include <string>
#include <string_view>

namespace reading {

struct CountedReading {
    /// The pair as the voice says it: サンボン, ヒトリ.
    std::string spoken;
    /// The pair as braille writes it: the digits and the counter as said after them (3ボン), or,
    /// where the pair is not read as the number (ヒトリ, ミッツ, フツカ), its reading in kana, since
    /// digits would be read as the number.
    std::string written;
    /// How many characters of the text after the digits the counter took.
    std::size_t counterLength = 0;
};

/// Where a counted day of the month is read ツイタチ rather than イチニチ: after a month.
enum class DayContext { Count, AfterMonth };

/// The reading of a whole number in ASCII digits with the counter that begins `after`; nothing
/// when no counter this knows begins there, or the number is not one that counters take.
std::optional<CountedReading> readCounter(std::string_view digits, std::u32string_view after,
                                          DayContext context = DayContext::Count);

/// The digits of a number written in kanji numerals (六百 600, 二千二十六 2026, 三〇 30);
/// nothing when the text is not one.
std::optional<std::string> kanjiNumeralValue(std::u32string_view text);

/// True for a kanji numeral character.
bool isKanjiNumeral(char32_t c);

}  // namespace reading
