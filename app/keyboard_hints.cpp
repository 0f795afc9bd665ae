/*
 * Turns a keyboard kind into the short messages that name its keys. Each hint function fetches
 * that keyboard's row of key names, then fills two formats through one helper: the drawn name goes
 * into the drawn format and the spoken name into the spoken one. The announcement of a lock
 * switching takes neither path, as it picks a fixed text that is the same for every keyboard.
 * Nothing here changes after start-up, so the functions can be called in any order.
 */
#include "app/keyboard_hints.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "keyboard_hints_texts.h"

namespace {

const KeyboardKeyNames PC9801_NAMES{
    .kanaLockKeysSpoken = keyboard_texts::PC9801_KANA_KEYS_SPOKEN,
    .kanaLockKeysDrawn = keyboard_texts::PC9801_KANA_KEYS_DRAWN,
    .repeatChordSpoken = keyboard_texts::PC9801_REPEAT_CHORD_SPOKEN,
    .repeatChordDrawn = keyboard_texts::PC9801_REPEAT_CHORD_DRAWN,
};

// カタカナ/ひらがな and Scroll Lock both switch the kana lock (see the key map of the window).
const KeyboardKeyNames PC_NAMES{
    .kanaLockKeysSpoken = keyboard_texts::PC_KANA_KEYS_SPOKEN,
    .kanaLockKeysDrawn = keyboard_texts::PC_KANA_KEYS_DRAWN,
    .repeatChordSpoken = keyboard_texts::PC_REPEAT_CHORD_SPOKEN,
    .repeatChordDrawn = keyboard_texts::PC_REPEAT_CHORD_DRAWN,
};

/// format with its one %s filled in.
std::string filled(std::string_view format, std::string_view keys) {
    std::array<char, 160> buffer{};
    // Both views are copied into strings because snprintf needs terminated text, which a
    // string_view does not promise; the temporaries last until the call returns.
    const int length =
        std::snprintf(buffer.data(), buffer.size(), std::string(format).c_str(), std::string(keys).c_str());
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
}

}  // namespace

// The JIS keyboard as printed: カタカナ/ひらがな alone switches the kana lock (Scroll Lock is a key).
const KeyboardKeyNames PC_JIS_NAMES{
    .kanaLockKeysSpoken = keyboard_texts::PC_JIS_KANA_KEYS_SPOKEN,
    .kanaLockKeysDrawn = keyboard_texts::PC_JIS_KANA_KEYS_DRAWN,
    .repeatChordSpoken = keyboard_texts::PC_REPEAT_CHORD_SPOKEN,
    .repeatChordDrawn = keyboard_texts::PC_REPEAT_CHORD_DRAWN,
};

const KeyboardKeyNames& keyboardKeyNames(KeyboardKind keyboard) {
    switch (keyboard) {
        case KeyboardKind::PC9801:
            return PC9801_NAMES;
        case KeyboardKind::PC_JIS:
            return PC_JIS_NAMES;
        // Leaves the switch for the return below it, which also answers for a value outside the
        // enumeration.
        case KeyboardKind::PC:
            break;
    }
    return PC_NAMES;
}

std::string_view lockSwitchSpoken(platform::ShiftStatusBit lock, bool on) {
    // Any bit other than the kana one is announced as Caps, so callers should pass only those two
    // locks.
    if (lock == platform::SHIFT_STATUS_KANA) {
        return on ? keyboard_texts::KANA_ON_SPOKEN : keyboard_texts::KANA_OFF_SPOKEN;
    }
    return on ? keyboard_texts::CAPS_ON_SPOKEN : keyboard_texts::CAPS_OFF_SPOKEN;
}

Hint kanaLockOnWarning(KeyboardKind keyboard) {
    const KeyboardKeyNames& names = keyboardKeyNames(keyboard);
    // The order matters: Hint takes drawn first, then spoken, and as both are strings a swap would
    // still compile.
    return {filled(keyboard_texts::KANA_LOCK_ON_WARNING_DRAWN_FORMAT, names.kanaLockKeysDrawn),
            filled(keyboard_texts::KANA_LOCK_ON_WARNING_SPOKEN_FORMAT, names.kanaLockKeysSpoken)};
}

Hint kanaLockSwitchHint(KeyboardKind keyboard) {
    const KeyboardKeyNames& names = keyboardKeyNames(keyboard);
    return {filled(keyboard_texts::KANA_LOCK_SWITCH_DRAWN_FORMAT, names.kanaLockKeysDrawn),
            filled(keyboard_texts::KANA_LOCK_SWITCH_SPOKEN_FORMAT, names.kanaLockKeysSpoken)};
}

// PC and PC_JIS give the same hint, since their rows share the chord texts.
Hint repeatChordHint(KeyboardKind keyboard) {
    const KeyboardKeyNames& names = keyboardKeyNames(keyboard);
    return {filled(keyboard_texts::REPEAT_CHORD_DRAWN_FORMAT, names.repeatChordDrawn),
            filled(keyboard_texts::REPEAT_CHORD_SPOKEN_FORMAT, names.repeatChordSpoken)};
}
