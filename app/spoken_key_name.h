#pragma once
// What the learner hears for a key: the text the announcer shows, except where that text would
// sound like another key's. A keypad key is "ﾃﾝｷｰ" and its character (keypad 2 is not the 2 key,
// nor ﾆ under カナ); a key that the shift keys held with it leave without a character (CTRL
// with a letter, GRPH with any key, the _ key alone) is said by its own character; SHIFT or CTRL
// with a function
// key, which then reports another code, by the key's own name. The names of the shift keys held
// are spoken before it by the announcer.

#include <string>
#include <string_view>

#include "app/key_name_table.h"
#include "keyboard/key_data_obj.h"
#include "keyboard/keyboard_profile.h"

/// Shift JIS: the text to speak for a key whose own text (KeyText::ownKey: its name, character or
/// label, without the shift keys held) is shownText.
/// keyboard: the learner's keyboard. On the PC-9801 keyboard a key without a character of its own
/// unshifted (the _ key) is said by its shifted one; on the PC keyboards such a key (the ろ key,
/// the US \ key, which types nothing unshifted here) is said by its label (＼).
std::string spokenKeyName(
    const KeyDataObj& key, std::string_view shownText, const KeyNameTable& names,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));
