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

/// Shift JIS: the text to speak for a key whose own text (KeyText::ownKey: its name, character or
/// label, without the shift keys held) is shownText.
std::string spokenKeyName(const KeyDataObj& key, std::string_view shownText, const KeyNameTable& names);
