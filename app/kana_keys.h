#pragma once
// Which key types a kana or a letter on the learner's keyboard. The words challenge asks only
// here, so a keyboard profile with other kana on its keys changes this one place.

#include <optional>

#include "keyboard/key_data_obj.h"

/// The key event that types this half-width kana (U+FF61 to U+FF9F, ﾞ and ﾟ included) with the
/// カナ lock on; nothing when no key types it.
std::optional<KeyDataObj> keyTypingKana(char32_t halfWidthKana);
/// The key event that types this ASCII character with the カナ lock off.
std::optional<KeyDataObj> keyTypingCharacter(char character);

/// The half-width kana a key event typed with the カナ lock on, or nothing.
std::optional<char32_t> kanaTypedBy(const KeyDataObj& key);
