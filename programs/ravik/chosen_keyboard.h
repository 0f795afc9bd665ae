#pragma once
// The keyboard setting settled to one keyboard: the one named, or for auto the desktop's XKB
// layout (jp: JIS, us: US), else the PC-9801 keyboard.

#include "platform/keyboard_layout.h"
#include "settings/settings.h"

/// displayName: the X display ($DISPLAY), or null without one.
platform::KeyboardKind chosenKeyboard(settings::KeyboardChoice choice, const char* displayName);

/// The setting that names exactly this keyboard.
settings::KeyboardChoice choiceOf(platform::KeyboardKind keyboard);
