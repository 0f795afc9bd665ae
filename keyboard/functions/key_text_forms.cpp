/*
 * Converts key events to tab-separated words and back, looking key names up in the key-definition
 * table. The words are told apart by position alone, so the writer and readKeyEvent must keep the
 * same order: key, character code, shift, control, GRPH.
 */
#include "keyboard/functions/key_text_forms.h"

#include <array>
#include <cstdio>

#include "keyboard/functions/key_definitions.h"

void writeLineEnd(std::ostream& out) {
    out << "\r\n";
    out.flush();
}

std::ostream& operator<<(std::ostream& out, const KeyDataObj& key) {
    try {
        out << keyNameOf(key.scanCode);
    } catch (int) {
        out << static_cast<unsigned>(key.scanCode);
    }
    std::array<char, 8> charCode{};
    std::snprintf(charCode.data(), charCode.size(), "0x%02X", static_cast<unsigned>(key.charCode));
    out << '\t' << charCode.data() << '\t';
    out << ((key.modifiers & (MOD_SHIFT_1 | MOD_SHIFT_2)) != 0 ? "SHIFT" : "NO") << '\t';
    out << ((key.modifiers & MOD_CTRL) != 0 ? "CTRL" : "NO") << '\t';
    out << ((key.modifiers & MOD_GRPH) != 0 ? "GA" : "NO") << '\t';
    return out;
}

std::int64_t parseNumberWord(std::string_view word) {
    const auto number = platform::parseCInteger(word, 0);
    return number ? number->value : 0;
}

namespace {

/// A word that fits the word limit; a longer one counts as no word anyone could mean.
std::optional<std::string_view> fittingWord(std::optional<std::string_view> word) {
    if (word && word->size() > KEY_EVENT_WORD_LIMIT) {
        // An empty word matches nothing but still counts as read, so an overlong fifth word does
        // not look like the end of the input.
        return std::string_view{};
    }
    return word;
}

std::uint8_t scanCodeOfName(std::optional<std::string_view> word) {
    if (!word || word->empty()) {
        return 0;
    }
    try {
        return keyCodeOf(*word);
    } catch (int) {
        return 0;
    }
}

}  // namespace

bool readKeyEvent(platform::TextReader& in, KeyDataObj& key) {
    std::array<std::optional<std::string_view>, 5> words;
    for (auto& word : words) {
        word = fittingWord(in.readToken());
    }
    key.scanCode = scanCodeOfName(words[0]);
    // Keeps the low byte only: 0x141 is stored as 0x41.
    key.charCode =
        words[1] ? static_cast<std::uint8_t>(static_cast<std::uint64_t>(parseNumberWord(*words[1])) & 0xFFu)
                 : 0;
    // Clears the held keys and keeps the other bits, so 0x15 becomes 0x10 before the words add
    // their bits.
    std::uint8_t modifiers = key.modifiers & static_cast<std::uint8_t>(~MOD_HELD_KEYS);
    // A missing word is an empty optional, which equals no text, and so leaves its bit clear.
    if (words[2] == "SHIFT") {
        modifiers |= MOD_SHIFT_1 | MOD_SHIFT_2;
    }
    if (words[3] == "CTRL") {
        modifiers |= MOD_CTRL;
    }
    if (words[4] == "GA") {
        modifiers |= MOD_GRPH;
    }
    key.modifiers = modifiers;
    return words[4].has_value();
}
