#pragma once
// Typing a word's kana one key at a time, as a Japanese input method takes them: in romaji by
// any spelling of the romaji table (si or shi, kk for っ, n before a consonant, ...), or in kana
// input by the half-width kana the keys type, the voiced marks ﾞ and ﾟ as keys of their own.
// A key is right when the keys typed so far, it included, still begin some spelling of the kana
// left; a wrong key is not typed, so the learner simply types the right one next.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reading/romaji_table.h"

namespace reading {

struct TypingStep {
    bool accepted = false;
    /// The kana this key completed, each as the unit it was typed as (か, きゃ, っ, ん); several
    /// when one key settles more than one (the t of "nt" completes ん, the second t of "tt"
    /// completes っ).
    std::vector<std::u32string> completed;
};

class KanaTyping {
  public:
    /// reading: the kana to type, hiragana or katakana, folded as the word question folds them.
    KanaTyping(const RomajiTable& table, std::u32string reading);

    /// A letter, apostrophe, hyphen or kana punctuation key in romaji input; letters in either
    /// case.
    TypingStep typeRomaji(char key);
    /// A half-width kana (U+FF61 to U+FF9F) in kana input.
    TypingStep typeKana(char32_t halfWidthKana);

    bool finished() const { return position_ == reading_.size(); }
    /// The whole reading as hiragana.
    const std::u32string& reading() const { return reading_; }
    /// The kana completed so far.
    std::u32string_view typedKana() const { return std::u32string_view(reading_).substr(0, position_); }
    /// Keys typed in romaji that have not completed a kana yet.
    std::string_view pendingRomaji() const { return pending_; }

    /// What comes next as a learner hears it: the unit the next kana belong to (きゃ rather than
    /// き where the table spells them together, as far as the keys typed allow), or the next
    /// kana alone in kana input. Empty when finished.
    std::u32string nextKana() const;
    /// The whole romaji spelling the learner is told for nextKana: the table's first that the
    /// keys typed so far begin, and for っ before a consonant that consonant twice ("kk").
    std::string nextRomaji() const;
    /// The half-width kana keys of the next kana in kana input (ｶ ﾞ for が).
    std::u32string nextKanaKeys() const;

  private:
    /// True when typed begins some romaji spelling of the kana from position on.
    bool viable(std::size_t position, std::string_view typed) const;
    struct Commit {
        std::size_t kanaLength;
        std::size_t spellingLength;
    };
    /// The first unit that typed spells in full, where the keys after it still fit.
    std::optional<Commit> firstComplete(std::size_t position, std::string_view typed) const;
    bool startsAt(std::size_t position, const RomajiSpelling& spelling) const;

    const RomajiTable& table_;
    std::u32string reading_;
    std::size_t position_ = 0;
    std::string pending_;
    /// Half-width keys of the next kana already typed in kana input (ｶ of が).
    std::size_t kanaKeysTyped_ = 0;
};

/// Whether a romaji table can spell the kana in full.
bool typableInRomaji(const RomajiTable& table, std::u32string_view reading);

}  // namespace reading
