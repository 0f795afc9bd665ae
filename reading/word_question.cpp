/*
 * Splits a question line at its equals sign into the text shown and the kana to type. The line is
 * decoded from Shift JIS first, so the search and the trimming work on whole characters. Without
 * an equals sign the shown text has to serve as its own reading. Both cases go through the same
 * folding and checking, and differ only in the problem reported.
 */
#include "reading/word_question.h"

#include "platform/sjis.h"
#include "platform/unicode_text.h"
#include "reading/character_forms.h"

namespace reading {

namespace {

constexpr char32_t EQUALS = U'=';
constexpr char32_t FULL_WIDTH_EQUALS = 0xFF1D;

// A carriage return is not a space here, so the line should come without its line ending.
bool isSpace(char32_t c) {
    return c == U' ' || c == 0x3000 || c == U'\t';
}

/// The text folded and in hiragana, spaces left out; nothing when it holds anything else.
std::optional<std::u32string> typedReading(std::u32string_view text) {
    // Folded before the check, so half-width katakana are accepted and stored as hiragana.
    const std::u32string folded = toHiragana(foldForReading(text, [](char32_t) { return false; }));
    std::u32string reading;
    for (const char32_t c : folded) {
        if (isSpace(c)) {
            continue;
        }
        if (!isTypedKana(c)) {
            return std::nullopt;
        }
        reading.push_back(c);
    }
    return reading;
}

std::optional<WordQuestion> fail(WordQuestionProblem* problem, WordQuestionProblem what) {
    if (problem != nullptr) {
        *problem = what;
    }
    return std::nullopt;
}

}  // namespace

bool isTypedKana(char32_t c) {
    return isHiragana(c) || c == 0x30FC || c == 0x3001 || c == 0x3002 || c == 0x30FB || c == 0x300C ||
           c == 0x300D;
}

std::optional<WordQuestion> parseWordQuestion(std::string_view sjisLine, WordQuestionProblem* problem) {
    // Cleared first, so a variable reused from line to line does not keep an earlier failure.
    if (problem != nullptr) {
        *problem = WordQuestionProblem::NONE;
    }
    const std::u32string line = platform::decodeUtf8(platform::sjisToUtf8(sjisLine));
    // An ASCII sign wins even when a full-width one comes before it, which lets the shown text
    // contain "＝".
    std::size_t separator = line.find(EQUALS);
    if (separator == std::u32string::npos) {
        separator = line.find(FULL_WIDTH_EQUALS);
    }
    const std::u32string_view whole(line);
    std::u32string_view shownText = whole.substr(0, separator);
    while (!shownText.empty() && isSpace(shownText.back())) {
        shownText.remove_suffix(1);
    }
    while (!shownText.empty() && isSpace(shownText.front())) {
        shownText.remove_prefix(1);
    }
    bool shownHasText = false;
    for (const char32_t c : shownText) {
        shownHasText = shownHasText || !isSpace(c);
    }
    if (!shownHasText) {
        return fail(problem, WordQuestionProblem::EMPTY);
    }
    std::optional<std::u32string> reading;
    if (separator == std::u32string::npos) {
        reading = typedReading(shownText);
        if (!reading) {
            return fail(problem, WordQuestionProblem::NEEDS_READING);
        }
    } else {
        reading = typedReading(whole.substr(separator + 1));
        if (!reading) {
            return fail(problem, WordQuestionProblem::READING_NOT_KANA);
        }
    }
    // Reached when only spaces follow the sign.
    if (reading->empty()) {
        return fail(problem, WordQuestionProblem::EMPTY);
    }
    WordQuestion question;
    // The shown part is the line's own bytes up to the separator.
    const auto shown = platform::utf8ToSjis(platform::encodeUtf8(shownText));
    question.shown = shown ? *shown : std::string(sjisLine);
    // Spaces inside the text stay in shown but not here: "にちようびに いきます" is stored as にちようびにいきます.
    question.reading = std::move(*reading);
    return question;
}

}  // namespace reading
