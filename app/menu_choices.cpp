#include "app/menu_choices.h"

#include <array>

#include "app/drill.h"
#include "words_texts.h"

namespace {

const std::array<MenuChoice, 3> ADDED_CHOICES{{
    {PROGRESS_SUMMARY_KEY, words_texts::MENU_CHOICE_SUMMARY},
    {WORDS_CHALLENGE_KEY, words_texts::MENU_CHOICE_WORDS},
    {DRILL_KEY, words_texts::MENU_CHOICE_DRILL},
}};

/// The full-width form of an ASCII digit in Shift JIS (８２４Ｆ is ０).
std::string fullWidthDigit(std::uint8_t digit) {
    return {static_cast<char>(0x82), static_cast<char>(0x4F + (digit - '0'))};
}

}  // namespace

std::span<const MenuChoice> addedMenuChoices() {
    return ADDED_CHOICES;
}

std::string menuChoiceText(const MenuChoice& choice) {
    return fullWidthDigit(choice.key) + std::string(words_texts::MENU_CHOICE_SEPARATOR) +
           std::string(choice.text);
}

std::string addedMenuChoicesLine() {
    std::string line;
    for (const MenuChoice& choice : ADDED_CHOICES) {
        if (!line.empty()) {
            line += words_texts::MENU_CHOICE_SEPARATOR;
        }
        line += menuChoiceText(choice);
    }
    return line;
}
