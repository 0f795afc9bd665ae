/*
 * Keeps one table of added menu choices and builds from it both the spoken line and the longer
 * drawn one, so the two tell the same entries in the same order.
 */
#include "app/menu_choices.h"

#include <array>

#include "app/drill.h"
#include "app/ravik_keys.h"
#include "menu_texts.h"

namespace {

const std::array<AddedMenuChoice, 3> ADDED_CHOICES{{
    {PROGRESS_SUMMARY_KEY, menu_texts::PROGRESS_CHOICE},
    {WORDS_CHALLENGE_KEY, menu_texts::WORDS_CHOICE},
    {DRILL_KEY, menu_texts::DRILL_CHOICE},
}};

}  // namespace

std::span<const AddedMenuChoice> addedMenuChoices() {
    return ADDED_CHOICES;
}

std::string addedMenuChoicesLine() {
    std::string line;
    for (const AddedMenuChoice& choice : ADDED_CHOICES) {
        // The line is still empty at the first entry, so a separator comes between labels and not
        // before them.
        if (!line.empty()) {
            line += menu_texts::CHOICE_SEPARATOR;
        }
        line += choice.label;
    }
    return line;
}

std::string addedMenuChoicesDrawn() {
    return addedMenuChoicesLine() + " " + std::string(menu_texts::RESET_KEY_HINT_TEXT);
}

std::string_view resetKeyHintSpoken() {
    return menu_texts::RESET_KEY_HINT_SPOKEN;
}
