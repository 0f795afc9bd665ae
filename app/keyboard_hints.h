#pragma once
// What the program tells about the keyboard in use: each lock as it switches, and the keys a
// learner needs to know by name (the ones that switch the カナ lock, the chord that asks for a
// question again). The names differ from keyboard to keyboard; they all come from one table.

#include <string>
#include <string_view>

#include "platform/key_buffer.h"

/// The keyboards whose keys the hints can name.
enum class KeyboardKind {
    PC9801,  ///< the PC-9801's own keyboard
    PC,      ///< a PC keyboard, its keys taken as the PC-9801 keys at their places
    PC_JIS,  ///< a Japanese 106/109 keyboard taught as printed (the jis keyboard profile)
};

/// The names of one keyboard's keys, spoken (half-width katakana, like the key names) and drawn.
struct KeyboardKeyNames {
    std::string_view kanaLockKeysSpoken;
    std::string_view kanaLockKeysDrawn;
    std::string_view repeatChordSpoken;
    std::string_view repeatChordDrawn;
};

/// The one table of key names by keyboard.
const KeyboardKeyNames& keyboardKeyNames(KeyboardKind keyboard);

/// What is said the moment a lock switches: "ｶﾅ ｵﾝ", "ｷｬﾌﾟｽ ｵﾌ" ...
std::string_view lockSwitchSpoken(platform::ShiftStatusBit lock, bool on);

/// A hint as the message panel shows it and as it is spoken.
struct Hint {
    std::string drawn;
    std::string spoken;
};

/// The kana lock is on where it should not be (the menu's digits typed kana): how to switch it off.
Hint kanaLockOnWarning(KeyboardKind keyboard);
/// Which key switches the kana lock on, for the kana challenge.
Hint kanaLockSwitchHint(KeyboardKind keyboard);
/// The chord that asks to hear the question again.
Hint repeatChordHint(KeyboardKind keyboard);
