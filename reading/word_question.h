#pragma once
// A question line of a words lesson: the word or short phrase as shown (kanji allowed) and, where
// it is not plain kana, its kana reading after an equals sign, "=" or "＝":
//
//     さかな
//     学校=がっこう
//     日曜日に 行きます=にちようびに いきます
//
// The reading is what the learner types: kana (hiragana or katakana, full or half width), the
// long-vowel mark ー and the punctuation 、。・「」. Spaces only part words for the eye and are
// not typed.

#include <optional>
#include <string>
#include <string_view>

namespace reading {

enum class WordQuestionProblem {
    NONE,
    /// Kanji, letters or other characters that are not kana, and no reading after "=".
    NEEDS_READING,
    /// The reading holds something that is not kana.
    READING_NOT_KANA,
    /// Nothing before "=", or nothing to type after it.
    EMPTY,
};

struct WordQuestion {
    /// Shift JIS, as shown and spoken.
    std::string shown;
    /// Hiragana, without spaces: what is typed.
    std::u32string reading;
};

/// sjisLine: one question line of the file. Nothing, with the problem, when the line is not a
/// word question.
std::optional<WordQuestion> parseWordQuestion(std::string_view sjisLine,
                                              WordQuestionProblem* problem = nullptr);

/// True for what a reading may hold once folded: hiragana, ー and the kana punctuation.
bool isTypedKana(char32_t c);

}  // namespace reading
