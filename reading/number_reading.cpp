/*
 * Turns a run of ASCII digits into the katakana that says it. readNumber chooses between cardinal,
 * which reads groups of four digits from the highest down and puts the group's unit after each,
 * and digitByDigit, which joins names from the lexicon. A fraction is spelt digit by digit after
 * テン, and the end of the whole part changes its sound to suit.
 */
#include "reading/number_reading.h"

#include <array>

namespace reading {

namespace {

constexpr std::size_t GROUP_DIGITS = 4;
// Four groups of four digits, one for each entry of GROUP_UNITS; a longer number would index past
// that table.
constexpr std::size_t LONGEST_NUMBER = 16;

// Digit words as counted numbers take them; 0 never appears inside a number.
constexpr std::array<std::string_view, 10> DIGIT_WORDS = {"",   "イチ", "ニ",   "サン", "ヨン",
                                                          "ゴ", "ロク", "ナナ", "ハチ", "キュー"};
constexpr std::array<std::string_view, 4> GROUP_UNITS = {"", "マン", "オク", "チョー"};

std::string thousands(int digit) {
    switch (digit) {
        case 1:
            return "セン";
        case 3:
            return "サンゼン";
        case 8:
            return "ハッセン";
        default:
            return std::string(DIGIT_WORDS[digit]) + "セン";
    }
}

std::string hundreds(int digit) {
    switch (digit) {
        case 1:
            return "ヒャク";
        case 3:
            return "サンビャク";
        case 6:
            return "ロッピャク";
        case 8:
            return "ハッピャク";
        default:
            return std::string(DIGIT_WORDS[digit]) + "ヒャク";
    }
}

std::string tens(int digit) {
    return digit == 1 ? "ジュー" : std::string(DIGIT_WORDS[digit]) + "ジュー";
}

/// A group of up to four digits, 1 to 9999.
std::string groupReading(std::string_view group) {
    std::string out;
    const std::size_t length = group.size();
    for (std::size_t i = 0; i < length; ++i) {
        const int digit = group[i] - '0';
        if (digit == 0) {
            continue;
        }
        // length - i is the digit's place, so a short group works too: in 305 the 3 gives サンビャク,
        // the 0 is skipped and the 5 gives ゴ.
        switch (length - i) {
            case 4:
                out += thousands(digit);
                break;
            case 3:
                out += hundreds(digit);
                break;
            case 2:
                out += tens(digit);
                break;
            default:
                out += DIGIT_WORDS[digit];
                break;
        }
    }
    return out;
}

std::string cardinal(std::string_view digits) {
    // Groups of zeros are skipped below, so zero itself would otherwise come out empty.
    if (digits == "0") {
        return "ゼロ";
    }
    std::string out;
    const std::size_t groups = (digits.size() + GROUP_DIGITS - 1) / GROUP_DIGITS;
    std::size_t begin = 0;
    for (std::size_t g = groups; g > 0; --g) {
        // The first group takes the one to four digits left over: 12345 splits into 1 and 2345,
        // read イチマン and ニセンサンビャクヨンジューゴ.
        const std::size_t length = digits.size() - (g - 1) * GROUP_DIGITS - begin;
        const std::string_view group = digits.substr(begin, length);
        begin += length;
        // The unit is skipped with its group: 100000000 is イチオク, with no マン.
        if (group.find_first_not_of('0') == std::string_view::npos) {
            continue;
        }
        std::string reading = groupReading(group);
        if (g - 1 == 3 && reading == "イチ") {
            reading = "イッ";  // 一兆 is イッチョー.
        }
        out += reading;
        out += GROUP_UNITS[g - 1];
    }
    return out;
}

std::string digitByDigit(std::string_view digits, const ReadingLexicon& lexicon) {
    std::string out;
    for (const char digit : digits) {
        if (const auto name = lexicon.characterName(static_cast<char32_t>(digit), true)) {
            out += *name;
        }
    }
    return out;
}

/// The sound change before テン: イチ, ハチ and ジュー end in a small ッ.
std::string beforePoint(std::string reading) {
    // A kana here is three bytes of UTF-8, so substr keeps the ending's first kana: 1 becomes イッ
    // and 18 becomes ジューハッ.
    for (const std::string_view ending : {std::string_view("イチ"), std::string_view("ハチ")}) {
        if (reading.ends_with(ending)) {
            return reading.substr(0, reading.size() - ending.size()) + std::string(ending.substr(0, 3)) +
                   "ッ";
        }
    }
    if (reading.ends_with("ジュー")) {
        return reading.substr(0, reading.size() - std::string_view("ー").size()) + "ッ";
    }
    return reading;
}

}  // namespace

std::string readNumber(std::string_view digits, std::string_view fraction, const ReadingLexicon& lexicon) {
    // digits must not be empty, since its front is read. A single 0 counts as a number, but 007 is
    // spelt out.
    const bool asNumber = digits.size() <= LONGEST_NUMBER && (digits.size() == 1 || digits.front() != '0');
    std::string out = asNumber ? cardinal(digits) : digitByDigit(digits, lexicon);
    if (!fraction.empty()) {
        out = beforePoint(std::move(out)) + "テン" + digitByDigit(fraction, lexicon);
    }
    return out;
}

}  // namespace reading
