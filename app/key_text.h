#pragma once
// What a key announcement shows, compares and says for one key event.
//
// A key the key-name table names is its name; a key that types a printable character is that
// character. Any other key (a control code, or no character at all, as with Ctrl, Grph or
// Shift on many keys) is named by its own key with the shift keys held: "^A" for Ctrl+A,
// "Grph+A", "Shift+ｴﾌ1" for Shift+f1 (the key's name from the table where it has one, else its
// key-top label). So no two different chords share a text, and no chord answers a question that
// asks for another key. What is heard for the key is spokenKeyName's.

#include <string>

#include "app/key_name_table.h"
#include "keyboard/key_data_obj.h"
#include "keyboard/keyboard_profile.h"

struct KeyText {
    /// Drawn in the key panel and compared with the question, Shift JIS.
    std::string drawn;
    /// The key without the shift keys held: drawn, or for a key named by its own key, that key's
    /// name or label ("A" for "^A"). What spokenKeyName falls back on.
    std::string ownKey;
    /// The large name panel; a single byte goes in the one-character panel.
    bool wide = false;
};

/// keyboard: the learner's keyboard, whose labels and Alt/Grph word name a key by its own key.
KeyText keyTextFor(
    const KeyDataObj& key, const KeyNameTable& names,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));
