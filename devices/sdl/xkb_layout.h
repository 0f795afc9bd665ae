#pragma once
// The desktop's keyboard layout, as X keeps it for every client: the first group of the keymap
// in use (its symbols name, "pc+jp+inet(evdev)"), else the root window's _XKB_RULES_NAMES.
// What the keyboard setting's "auto" goes by.

#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard_layout.h"

namespace platform {

/// The first XKB layout of the X display ("jp", "us", …), or nothing without a display (none
/// named, or it cannot be opened) or without a keymap that names one.
std::optional<std::string> desktopKeyboardLayout(const char* displayName);

/// The keyboard a layout name means: jp is the JIS keyboard, us the US one; nothing for the
/// others.
std::optional<KeyboardKind> keyboardForXkbLayout(std::string_view layout);

/// "auto": the keyboard of the desktop's layout, else the PC-9801 keyboard (no X, as for the
/// headless runner, or a layout that is neither).
KeyboardKind desktopKeyboard(const char* displayName);

}  // namespace platform
