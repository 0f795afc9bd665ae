#pragma once
// The menu's choices beyond its fixed text: each is told in one short line after the menu, drawn
// below it and spoken after it, so that a learner who only hears knows every key the menu takes.
// A new choice is one more entry of the table (and a case of the menu's dispatch).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct AddedMenuChoice {
    std::uint8_t key;
    /// Shift JIS: the full-width digit (or sign) and what it does, as the fixed menu writes them.
    std::string_view label;
};

/// The added choices, in the order the line tells them.
std::span<const AddedMenuChoice> addedMenuChoices();

/// The line that tells them all, spoken (Shift JIS).
std::string addedMenuChoicesLine();
/// The line as drawn: the choices, then how to type the fixed menu's ? (Shift+/), which a
/// learner otherwise hears only as ハテナ. It fits the message panel.
std::string addedMenuChoicesDrawn();
/// How to type the ?, spoken after the line.
std::string_view resetKeyHintSpoken();
