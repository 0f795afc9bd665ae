#pragma once
// The menu's choices added after the six rows of its fixed text, which is kept byte for byte:
// one line below it, built from this table, shows and says them.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct MenuChoice {
    std::uint8_t key;
    /// Shift JIS, in the style of the menu's rows ("ｺﾄﾊﾞ挑戦").
    std::string_view text;
};

/// In the order they are told.
std::span<const MenuChoice> addedMenuChoices();

/// "７　ｺﾄﾊﾞ挑戦": the key as a full-width digit, a full-width space, the text.
std::string menuChoiceText(const MenuChoice& choice);
/// "６　ｷﾛｸ　７　ｺﾄﾊﾞ挑戦　８　ﾆｶﾞﾃﾅｷｰ": every choice, a full-width space between.
std::string addedMenuChoicesLine();

/// The menu key that speaks the learner's own progress (levels per kind, the last result).
constexpr std::uint8_t PROGRESS_SUMMARY_KEY = '6';
/// The menu key of the words challenge.
constexpr std::uint8_t WORDS_CHALLENGE_KEY = '7';
