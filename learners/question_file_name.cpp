/*
 * Builds question file names from a kind and a level and reads them back at three degrees of
 * strictness. parseQuestionFileName accepts a well-formed name, isOpenedQuestionFileName also
 * demands the exact spelling questionFileName would give, and looksLikeQuestionFileName ignores
 * letter case and what stands in the level's place. The kind letters are spelled out separately in
 * the formats, in kindOfLetter and in the loose test, so a new kind has to be added to each.
 */
#include "learners/question_file_name.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace learners {

namespace {

constexpr std::string_view PREFIX = "RAVIK";
constexpr std::string_view SUFFIX = ".MON";
/// The prefix, a kind letter, one digit at least and the suffix.
constexpr std::size_t SHORTEST = PREFIX.size() + 2 + SUFFIX.size();
// Five digits reach 99999, so the sum in parseQuestionFileName cannot overflow an int before its
// range check.
constexpr std::size_t MOST_LEVEL_DIGITS = 5;

std::optional<ChallengeKind> kindOfLetter(char letter) {
    switch (letter) {
        case 'a':
            return KIND_ALPHABET;
        case 'k':
            return KIND_KANA;
        case 'o':
            return KIND_OTHER;
        case 'w':
            return KIND_WORDS;
        default:
            return std::nullopt;
    }
}

}  // namespace

const char* questionFileFormat(ChallengeKind kind) {
    switch (kind) {
        case KIND_KANA:
            return "RAVIKk%02d.MON";
        case KIND_ALPHABET:
            return "RAVIKa%02d.MON";
        case KIND_OTHER:
            return "RAVIKo%02d.MON";
        case KIND_DRILL:
            // No question files: the drill's questions come from the learner's history.
            break;
        case KIND_WORDS:
            return "RAVIKw%02d.MON";
    }
    return "RAVIKo%02d.MON";
}

std::string questionFileName(ChallengeKind kind, int level) {
    char name[32];
    std::snprintf(name, sizeof name, questionFileFormat(kind), level);
    return name;
}

std::optional<QuestionFileName> parseQuestionFileName(std::string_view name) {
    if (name.size() < SHORTEST || !name.starts_with(PREFIX) || !name.ends_with(SUFFIX)) {
        return std::nullopt;
    }
    const auto kind = kindOfLetter(name[PREFIX.size()]);
    // The length is what remains between letter and suffix: RAVIKa01.MON has 12 characters and
    // SHORTEST is 11, so 12 - 11 + 1 = 2 digits. The size test above keeps this from wrapping.
    const std::string_view digits = name.substr(PREFIX.size() + 1, name.size() - SHORTEST + 1);
    if (!kind || digits.size() > MOST_LEVEL_DIGITS ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int level = 0;
    for (const char digit : digits) {
        level = level * 10 + (digit - '0');
    }
    if (level < 1 || level > 32767) {
        return std::nullopt;
    }
    return QuestionFileName{*kind, static_cast<std::int16_t>(level)};
}

bool isOpenedQuestionFileName(std::string_view name) {
    const auto parsed = parseQuestionFileName(name);
    // Formatting the parsed level again exposes other spellings: RAVIKa1.MON and RAVIKa001.MON
    // both parse as level 1, which is written RAVIKa01.MON, while RAVIKo100.MON comes back
    // unchanged.
    return parsed && questionFileName(parsed->kind, parsed->level) == name;
}

bool looksLikeQuestionFileName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which non-ASCII bytes may have as plain char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const char letter = upper.size() > PREFIX.size() ? upper[PREFIX.size()] : '\0';
    return upper.size() >= SHORTEST && upper.starts_with(PREFIX) && upper.ends_with(SUFFIX) &&
           (letter == 'A' || letter == 'K' || letter == 'O' || letter == 'W');
}

}  // namespace learners
