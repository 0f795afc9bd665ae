/*
 * Reads a digit string together with the Japanese counter after it, and separately turns kanji
 * numerals into digits. readCounter finds the first table entry that begins the text, then tries a
 * native reading, and only then lets sayBefore join the number's reading with the counter,
 * adjusting the sounds where they meet. The sound changes work on the katakana endings of the
 * number's reading, not on its digits, so they also apply to longer numbers with the same ending.
 * The tables are constant and no state is kept between calls.
 */
#include "reading/counter_reading.h"

#include <array>

#include "reading/number_reading.h"
#include "reading/reading_lexicon.h"

namespace reading {

namespace {

// Counted in digits; readCounter refuses anything longer before the number is read.
constexpr std::size_t LONGEST_NUMBER = 16;

// Changes the string only when the ending matches and reports whether it did, so calls can be
// chained with || and stop at the first hit. Sizes are in UTF-8 bytes, which is sound because a
// whole kana sequence is matched and replaced.
bool replaceEnding(std::string& reading, std::string_view ending, std::string_view by) {
    if (!reading.ends_with(ending)) {
        return false;
    }
    reading.replace(reading.size() - ending.size(), ending.size(), by);
    return true;
}

/// How the number's last sound changes before a counter.
enum class Gemination {
    None,
    /// Before k and h: イチ, ロク, ハチ, ジュー and ヒャク end in ッ (イッコ, ロッポン, ヒャッカイ).
    KH,
    /// Before s and t: イチ, ハチ and ジュー end in ッ (イッサイ, ハッテン, ジュッサツ).
    ST,
};

// Replaces at most one ending and returns the number as it came when none applies. sayBefore
// compares the result with its input to learn whether a ッ was made.
std::string geminate(std::string number, Gemination gemination) {
    if (gemination == Gemination::None) {
        return number;
    }
    if (replaceEnding(number, "イチ", "イッ") || replaceEnding(number, "ハチ", "ハッ") ||
        replaceEnding(number, "ジュー", "ジュッ")) {
        return number;
    }
    // ロク and ヒャク shrink only before k and h, so 6 before 歳 keeps ロク while 6 before 回 gets ロッ.
    if (gemination == Gemination::KH &&
        (replaceEnding(number, "ロク", "ロッ") || replaceEnding(number, "ヒャク", "ヒャッ"))) {
        return number;
    }
    return number;
}

/// A counter and how it is said after a number.
struct Counter {
    std::u32string_view text;
    /// The counter said plainly, after a sound the number keeps (ニホン, ゴフン).
    std::string_view plain;
    // With None, geminate never changes the number, so afterSmallTsu has no effect for that
    // counter.
    Gemination gemination;
    /// After a number ending in ッ (ロッポン), ン of サン (サンボン) or ヨン; empty where plain.
    std::string_view afterSmallTsu;
    std::string_view afterSan;
    std::string_view afterYon;
    /// The number's ヨン becomes ヨ (ヨジ, ヨネン, ヨニン, ヨエン).
    bool yonAsYo;
};

// Longer counters first, so that the first match is the longest (年生 before 年).
constexpr std::array COUNTERS = {
    Counter{U"年生", "ネンセイ", Gemination::None, "", "", "", true},
    Counter{U"時間", "ジカン", Gemination::None, "", "", "", true},
    Counter{U"分間", "フンカン", Gemination::KH, "プンカン", "プンカン", "プンカン", false},
    Counter{U"秒間", "ビョーカン", Gemination::None, "", "", "", false},
    Counter{U"週間", "シューカン", Gemination::ST, "", "", "", false},
    Counter{U"番目", "バンメ", Gemination::None, "", "", "", false},
    Counter{U"回目", "カイメ", Gemination::KH, "", "", "", false},
    Counter{U"文字", "モジ", Gemination::None, "", "", "", false},
    Counter{U"か月", "カゲツ", Gemination::KH, "", "", "", false},
    Counter{U"ヶ月", "カゲツ", Gemination::KH, "", "", "", false},
    Counter{U"カ月", "カゲツ", Gemination::KH, "", "", "", false},
    Counter{U"ヵ月", "カゲツ", Gemination::KH, "", "", "", false},
    Counter{U"個", "コ", Gemination::KH, "", "", "", false},
    Counter{U"回", "カイ", Gemination::KH, "", "", "", false},
    Counter{U"階", "カイ", Gemination::KH, "", "ガイ", "", false},
    Counter{U"件", "ケン", Gemination::KH, "", "", "", false},
    Counter{U"級", "キュー", Gemination::KH, "", "", "", false},
    Counter{U"本", "ホン", Gemination::KH, "ポン", "ボン", "", false},
    Counter{U"匹", "ヒキ", Gemination::KH, "ピキ", "ビキ", "", false},
    Counter{U"杯", "ハイ", Gemination::KH, "パイ", "バイ", "", false},
    Counter{U"分", "フン", Gemination::KH, "プン", "プン", "プン", false},
    Counter{U"歩", "ホ", Gemination::KH, "ポ", "ポ", "", false},
    Counter{U"歳", "サイ", Gemination::ST, "", "", "", false},
    Counter{U"才", "サイ", Gemination::ST, "", "", "", false},
    Counter{U"冊", "サツ", Gemination::ST, "", "", "", false},
    Counter{U"週", "シュー", Gemination::ST, "", "", "", false},
    Counter{U"点", "テン", Gemination::ST, "", "", "", false},
    Counter{U"通", "ツー", Gemination::ST, "", "", "", false},
    Counter{U"年", "ネン", Gemination::None, "", "", "", true},
    Counter{U"時", "ジ", Gemination::None, "", "", "", true},
    Counter{U"人", "ニン", Gemination::None, "", "", "", true},
    Counter{U"円", "エン", Gemination::None, "", "", "", true},
    Counter{U"秒", "ビョー", Gemination::None, "", "", "", false},
    Counter{U"番", "バン", Gemination::None, "", "", "", false},
    Counter{U"枚", "マイ", Gemination::None, "", "", "", false},
    Counter{U"度", "ド", Gemination::None, "", "", "", false},
    Counter{U"倍", "バイ", Gemination::None, "", "", "", false},
    Counter{U"台", "ダイ", Gemination::None, "", "", "", false},
    Counter{U"問", "モン", Gemination::None, "", "", "", false},
    Counter{U"段", "ダン", Gemination::None, "", "", "", false},
    Counter{U"行", "ギョー", Gemination::None, "", "", "", false},
    Counter{U"位", "イ", Gemination::None, "", "", "", false},
    Counter{U"月", "ガツ", Gemination::None, "", "", "", false},
    Counter{U"日", "ニチ", Gemination::None, "", "", "", false},
    Counter{U"つ", "", Gemination::None, "", "", "", false},
};

/// The pairs that are not read as the number: the native numbers.
std::optional<std::string_view> nativeReading(std::u32string_view counter, std::string_view digits,
                                              DayContext context) {
    if (counter == U"つ") {
        constexpr std::array<std::string_view, 10> THINGS = {
            "", "ヒトツ", "フタツ", "ミッツ", "ヨッツ", "イツツ", "ムッツ", "ナナツ", "ヤッツ", "ココノツ"};
        // The digit is the index into THINGS. Zero is excluded because entry 0 is only a
        // placeholder, and native forms stop at nine.
        if (digits.size() == 1 && digits[0] != '0') {
            return THINGS[static_cast<std::size_t>(digits[0] - '0')];
        }
        return std::nullopt;
    }
    if (counter == U"人") {
        // Only the exact numbers 1 and 2 are native; 12 before 人 is read as a number with ニン.
        if (digits == "1") {
            return "ヒトリ";
        }
        if (digits == "2") {
            return "フタリ";
        }
    }
    if (counter == U"歳" || counter == U"才") {
        if (digits == "20") {
            return "ハタチ";
        }
    }
    if (counter == U"日") {
        constexpr std::array<std::string_view, 11> DAYS = {"",       "",         "フツカ", "ミッカ",
                                                           "ヨッカ", "イツカ",   "ムイカ", "ナノカ",
                                                           "ヨーカ", "ココノカ", "トーカ"};
        if (digits == "1") {
            // The empty view is not the same as nullopt: it marks a 1日 that is a count of days,
            // which readCounter then reads as イチニチ.
            return context == DayContext::AfterMonth ? "ツイタチ" : std::string_view{};
        }
        if (digits.size() == 1 || digits == "10") {
            const std::size_t day = digits == "10" ? 10 : static_cast<std::size_t>(digits[0] - '0');
            // Entries 0 and 1 of DAYS are placeholders, so a 0 falls through to the ordinary
            // reading.
            if (day >= 2) {
                return DAYS[day];
            }
        }
        // Beyond ten only 14, 20 and 24 have forms of their own; a day such as 15 ends at nullopt
        // and takes ニチ.
        if (digits == "14") {
            return "ジューヨッカ";
        }
        if (digits == "20") {
            return "ハツカ";
        }
        if (digits == "24") {
            return "ニジューヨッカ";
        }
    }
    return std::nullopt;
}

/// The number as said before the counter, and the counter as said after it.
std::pair<std::string, std::string> sayBefore(const Counter& counter, std::string_view digits) {
    std::string number = readNumber(digits, "", ReadingLexicon{});
    std::string said(counter.plain);
    // The readings a few digits take before some counters.
    if (counter.text == U"月") {
        // Comparing whole digit strings is enough here, since readCounter lets no month above 12
        // through.
        if (digits == "4") {
            return {"シ", said};
        }
        if (digits == "7") {
            return {"シチ", said};
        }
        if (digits == "9") {
            return {"ク", said};
        }
    }
    if (counter.text == U"時" || counter.text == U"時間") {
        // The ending is tested, so 17 and 19 change like 7 and 9 when their readings end in ナナ and
        // キュー. A number with neither ending goes on to the rules below, where 4 can still become
        // ヨ.
        if (replaceEnding(number, "ナナ", "シチ") || replaceEnding(number, "キュー", "ク")) {
            return {number, said};
        }
    }
    if (counter.yonAsYo && replaceEnding(number, "ヨン", "ヨ")) {
        return {number, said};
    }
    // A number that now ends in ッ takes the counter's own form for that, or the plain one if the
    // table gives none: イチ with 本 becomes イッ and ポン, イッポン, while with 回 it becomes イッカイ.
    const std::string changed = geminate(number, counter.gemination);
    if (changed != number) {
        return {changed, counter.afterSmallTsu.empty() ? said : std::string(counter.afterSmallTsu)};
    }
    if (number.ends_with("サン") && !counter.afterSan.empty()) {
        return {number, std::string(counter.afterSan)};
    }
    // 分 takes this path: ヨン is kept and フン becomes プン, giving ヨンプン.
    if (number.ends_with("ヨン") && !counter.afterYon.empty()) {
        return {number, std::string(counter.afterYon)};
    }
    // Another ン (セン, マン): voiced, as after サン, where the counter's first sound changes.
    if (number.ends_with("ン") && !counter.afterSan.empty() && counter.text != U"階") {
        return {number, std::string(counter.afterSan)};
    }
    return {number, said};
}

}  // namespace

std::optional<CountedReading> readCounter(std::string_view digits, std::u32string_view after,
                                          DayContext context) {
    // A lone 0 is accepted, but a leading zero as in 05 is not, since such digits are not a plain
    // quantity.
    if (digits.empty() || digits.size() > LONGEST_NUMBER || (digits.size() > 1 && digits.front() == '0')) {
        return std::nullopt;
    }
    // The first matching entry settles the result, even when that is nullopt; no later, shorter
    // counter is tried.
    for (const Counter& counter : COUNTERS) {
        if (!after.starts_with(counter.text)) {
            continue;
        }
        // Only months 1 to 12 are read. The length test comes first, so stoi sees at most two
        // digits and cannot overflow.
        if (counter.text == U"月" &&
            (digits.size() > 2 || std::stoi(std::string(digits)) > 12 || digits == "0")) {
            return std::nullopt;
        }
        if (const auto native = nativeReading(counter.text, digits, context)) {
            // A native reading is used for both speech and braille. An empty one falls through to
            // the 1日 case below.
            if (!native->empty()) {
                return CountedReading{std::string(*native), std::string(*native), counter.text.size()};
            }
        } else if (counter.text == U"つ") {
            // つ has an empty plain reading, so going on with 10つ would give the bare number and
            // silently swallow the counter.
            return std::nullopt;
        }
        if (counter.text == U"日" && digits == "1") {
            return CountedReading{"イチニチ", "1ニチ", counter.text.size()};
        }
        // The written form keeps the digits but takes the changed counter: 3本 gives サンボン and 3ボン,
        // with a counter length of 1.
        auto [number, said] = sayBefore(counter, digits);
        return CountedReading{number + said, std::string(digits) + said, counter.text.size()};
    }
    return std::nullopt;
}

// Tests one character only. A run of such characters can still be refused by kanjiNumeralValue,
// for example 万 alone.
bool isKanjiNumeral(char32_t c) {
    return std::u32string_view(U"〇零一二三四五六七八九十百千万億兆").find(c) != std::u32string_view::npos;
}

std::optional<std::string> kanjiNumeralValue(std::u32string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // A character's index in this string is its value. 零 is not in it, so the positional code maps
    // it to 0 by hand.
    constexpr std::u32string_view DIGITS = U"〇一二三四五六七八九";
    // Digits side by side (三〇, 二〇二六) are written positionally.
    bool positional = true;
    for (const char32_t c : text) {
        positional = positional && (DIGITS.find(c) != std::u32string_view::npos || c == U'零');
    }
    if (positional) {
        // A single 〇 is the number 0; in longer text a leading zero is refused further down.
        if (text.size() == 1) {
            const std::size_t d = text[0] == U'零' ? 0 : DIGITS.find(text[0]);
            return std::string(1, static_cast<char>('0' + d));
        }
        std::string out;
        for (const char32_t c : text) {
            out += static_cast<char>('0' + (c == U'零' ? 0 : DIGITS.find(c)));
        }
        return out.front() == '0' ? std::nullopt : std::optional<std::string>(out);
    }
    // With units, digits gather in section until 万, 億 or 兆 multiplies it into total. For 十二万三千,
    // section reaches 10, then 12, total becomes 120000, and 三千 is added at the end for 123000.
    unsigned long long total = 0;
    unsigned long long section = 0;  // below 万
    unsigned long long digit = 0;
    bool haveDigit = false;
    for (const char32_t c : text) {
        if (const std::size_t d = DIGITS.find(c); d != std::u32string_view::npos) {
            if (haveDigit) {
                return std::nullopt;  // 二三 mixed with units is not a number
            }
            digit = d;
            haveDigit = true;
            continue;
        }
        unsigned long long unit = 0;
        switch (c) {
            case U'十':
                unit = 10;
                break;
            case U'百':
                unit = 100;
                break;
            case U'千':
                unit = 1000;
                break;
            default:
                break;
        }
        if (unit != 0) {
            // A unit with no digit before it counts once, so 十 is 10 and 百二十 is 120.
            section += (haveDigit ? digit : 1) * unit;
            haveDigit = false;
            continue;
        }
        unsigned long long big = 0;
        switch (c) {
            case U'万':
                big = 10'000ULL;
                break;
            case U'億':
                big = 100'000'000ULL;
                break;
            case U'兆':
                big = 1'000'000'000'000ULL;
                break;
            default:
                // 零 also ends here, as it is accepted only in positional text.
                return std::nullopt;
        }
        // A digit standing directly before the large unit belongs to the section: the 二 of 十二万.
        section += haveDigit ? digit : 0;
        haveDigit = false;
        // A large unit needs something to multiply, so 万 on its own is no number while 一万 is
        // 10000.
        if (section == 0) {
            return std::nullopt;
        }
        total += section * big;
        // Starting the section afresh keeps digits already multiplied from being counted again
        // under the next unit.
        section = 0;
    }
    total += section + (haveDigit ? digit : 0);
    // Zero can only come from forms such as 〇十 here, because a lone 〇 was answered above.
    if (total == 0) {
        return std::nullopt;
    }
    return std::to_string(total);
}

}  // namespace reading
