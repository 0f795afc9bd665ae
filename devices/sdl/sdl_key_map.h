#pragma once
// The PC keyboard's physical keys (SDL scancodes) as PC-9801 keys, read as a Japanese 106/109
// keyboard: a key gives the code of the PC-9801 key at its position whatever layout the host
// has, so a US keyboard gives each key its position's code.

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

#include "platform/keyboard_layout.h"

namespace platform {

/// The PC-9801 key code of a physical key, or nothing for a key that has no PC-9801 key.
/// The カナ lock keys (カタカナ/ひらがな, Scroll Lock) report KEY_KANA.
std::optional<std::uint8_t> pc98KeyForScancode(SDL_Scancode scancode);

/// The key code of a physical key on the learner's keyboard (platform/keyboard_layout.h), or
/// nothing for a key that keyboard lacks. PC98 is pc98KeyForScancode. On the JIS keyboard the
/// 英数 key (SDL's Caps Lock) reports KEY_EISU: SHIFT with it switches the CAPS lock, which the key
/// buffer does; カタカナ/ひらがな reports KEY_KANA. The US keyboard reports no kana key.
std::optional<std::uint8_t> keyForScancode(KeyboardKind keyboard, SDL_Scancode scancode);

}  // namespace platform
