/*
 * Checks romaji or kana keys one at a time against a fixed reading and reports the kana each key
 * completes. In romaji, a key joins the keys still pending, viable tests whether they can begin
 * the kana left, and firstComplete takes finished units off the front. Kana input compares each
 * key with the half-width keys of the next kana. Both modes move the same position, and neither
 * takes a key while the other has a kana half typed.
 */
#include "reading/kana_typing.h"

#include <optional>

#include "reading/character_forms.h"

namespace reading {

namespace {

/// Keys after which "n" is ん: consonants other than n and y, and the keys that are not letters,
/// but not the apostrophe, which with n spells ん itself.
bool endsSyllabicN(char next) {
    if (next >= 'a' && next <= 'z') {
        return next != 'a' && next != 'i' && next != 'u' && next != 'e' && next != 'o' && next != 'n' &&
               next != 'y';
    }
    return next != '\'';
}

char lowerCase(char key) {
    return key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
}

}  // namespace

// The table is kept by reference, so it must outlive this object.
KanaTyping::KanaTyping(const RomajiTable& table, std::u32string reading)
    : table_(table), reading_(toHiragana(reading)) {}

bool KanaTyping::startsAt(std::size_t position, const RomajiSpelling& spelling) const {
    return std::u32string_view(reading_).substr(position).starts_with(spelling.kana);
}

// Tries each row that fits at position and calls itself for the keys left over after a full
// spelling, so one wrong split does not rule out another.
bool KanaTyping::viable(std::size_t position, std::string_view typed) const {
    if (typed.empty()) {
        return true;
    }
    if (position >= reading_.size()) {
        return false;
    }
    for (const RomajiSpelling& row : table_.spellings()) {
        if (!startsAt(position, row)) {
            continue;
        }
        const std::string_view spelling = row.spelling;
        if (typed.size() <= spelling.size()) {
            // The row's condition is not looked at yet: a lone n at ん is accepted because the key
            // that decides comes later.
            if (spelling.starts_with(typed)) {
                return true;
            }
            continue;
        }
        if (!typed.starts_with(spelling)) {
            continue;
        }
        if (row.condition == SpellingCondition::BEFORE_CONSONANT && !endsSyllabicN(typed[spelling.size()])) {
            continue;
        }
        if (viable(position + row.kana.size(), typed.substr(spelling.size()))) {
            return true;
        }
    }
    const std::u32string& doubled = table_.doubledKana();
    // A single t at the っ of った must be able to begin た. With tt, one t is spent on っ and the
    // other is tested against た.
    if (!doubled.empty() && reading_[position] == doubled[0] && isDoublableLetter(typed[0])) {
        if (typed.size() == 1) {
            return viable(position + 1, typed);
        }
        if (typed[1] == typed[0]) {
            return viable(position + 1, typed.substr(1));
        }
    }
    return false;
}

std::optional<KanaTyping::Commit> KanaTyping::firstComplete(std::size_t position,
                                                            std::string_view typed) const {
    std::optional<Commit> best;
    if (position >= reading_.size()) {
        return best;
    }
    for (const RomajiSpelling& row : table_.spellings()) {
        const std::string_view spelling = row.spelling;
        if (!startsAt(position, row) || !typed.starts_with(spelling)) {
            continue;
        }
        // A lone n cannot settle ん until the next key is known. At the end of the reading no next
        // key fits, so a final ん needs a spelling without this condition.
        if (row.condition == SpellingCondition::BEFORE_CONSONANT &&
            (typed.size() == spelling.size() || !endsSyllabicN(typed[spelling.size()]))) {
            continue;
        }
        // The longest spelling wins and a tie keeps the earlier row. The keys left over must stay
        // viable, or no later key could be accepted.
        if (viable(position + row.kana.size(), typed.substr(spelling.size())) &&
            (!best || spelling.size() > best->spellingLength)) {
            best = Commit{row.kana.size(), spelling.size()};
        }
    }
    const std::u32string& doubled = table_.doubledKana();
    // Doubling counts only when no row matched. It spends one key on っ and leaves the second to
    // begin the next kana.
    if (!best && !doubled.empty() && reading_[position] == doubled[0] && typed.size() >= 2 &&
        typed[0] == typed[1] && isDoublableLetter(typed[0]) && viable(position + 1, typed.substr(1))) {
        best = Commit{1, 1};
    }
    return best;
}

TypingStep KanaTyping::typeRomaji(char key) {
    TypingStep step;
    if (finished() || kanaKeysTyped_ != 0) {
        return step;
    }
    std::string typed = pending_ + lowerCase(key);
    if (!viable(position_, typed)) {
        return step;
    }
    step.accepted = true;
    // For んた, nt commits ん and leaves t pending. Each commit has checked the keys left over, so
    // pending_ can still begin the kana at position_.
    while (const auto commit = firstComplete(position_, typed)) {
        step.completed.push_back(reading_.substr(position_, commit->kanaLength));
        position_ += commit->kanaLength;
        typed.erase(0, commit->spellingLength);
    }
    pending_ = std::move(typed);
    return step;
}

TypingStep KanaTyping::typeKana(char32_t halfWidthKana) {
    TypingStep step;
    if (finished() || !pending_.empty()) {
        return step;
    }
    const std::u32string keys = halfWidthKanaFor(reading_[position_]);
    // The size test comes first, so a kana with no half-width keys accepts nothing and keys is not
    // indexed.
    if (kanaKeysTyped_ >= keys.size() || keys[kanaKeysTyped_] != halfWidthKana) {
        return step;
    }
    step.accepted = true;
    if (++kanaKeysTyped_ == keys.size()) {
        step.completed.push_back(reading_.substr(position_, 1));
        ++position_;
        kanaKeysTyped_ = 0;
    }
    return step;
}

std::u32string KanaTyping::nextKana() const {
    if (finished()) {
        return {};
    }
    if (kanaKeysTyped_ != 0) {
        return reading_.substr(position_, 1);
    }
    std::size_t longest = 1;
    for (const RomajiSpelling& row : table_.spellings()) {
        if (startsAt(position_, row) && row.kana.size() > longest && row.spelling.starts_with(pending_)) {
            longest = row.kana.size();
        }
    }
    return reading_.substr(position_, longest);
}

std::string KanaTyping::nextRomaji() const {
    const std::u32string next = nextKana();
    if (next.empty()) {
        return {};
    }
    const std::u32string& doubled = table_.doubledKana();
    if (!doubled.empty() && next == doubled && position_ + 1 < reading_.size()) {
        // っ before a consonant is told as that consonant typed twice, as the input methods
        // teach it.
        const KanaTyping rest(table_, reading_.substr(position_ + 1));
        // The rest starts with nothing pending and is shorter, so the recursion ends even for
        // several っ in a row.
        const std::string after = rest.nextRomaji();
        if (!after.empty() && isDoublableLetter(after[0]) && std::string_view(pending_).size() <= 1 &&
            (pending_.empty() || pending_[0] == after[0])) {
            return std::string(2, after[0]);
        }
    }
    std::string first;
    for (const RomajiSpelling& row : table_.spellings()) {
        // A conditional spelling is skipped because, typed alone, it completes nothing.
        if (row.kana != next || row.condition != SpellingCondition::NONE) {
            continue;
        }
        if (row.spelling.starts_with(pending_)) {
            return row.spelling;
        }
        if (first.empty()) {
            first = row.spelling;
        }
    }
    return first;
}

std::u32string KanaTyping::nextKanaKeys() const {
    if (finished()) {
        return {};
    }
    return halfWidthKanaFor(reading_[position_]);
}

bool typableInRomaji(const RomajiTable& table, std::u32string_view reading) {
    KanaTyping typing(table, std::u32string(reading));
    // Typing each kana by its first spelling, in full, must reach the end.
    for (int guard = 0; !typing.finished() && guard < 1000; ++guard) {
        const std::string spelling = typing.nextRomaji();
        const std::string_view pending = typing.pendingRomaji();
        if (spelling.size() <= pending.size() || !spelling.starts_with(pending)) {
            return false;
        }
        // The tail is copied before the first key, since pending views a string that typeRomaji
        // replaces.
        for (const char key : spelling.substr(pending.size())) {
            if (!typing.typeRomaji(key).accepted) {
                return false;
            }
        }
    }
    return typing.finished();
}

}  // namespace reading
