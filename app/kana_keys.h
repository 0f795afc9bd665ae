#pragma once
// Which key types a kana or a letter on the learner's keyboard, and what a key types in a word.
// Everything the words challenge, its hints and the lesson check know of the keys comes from the
// keyboard's profile through here: a keyboard with other kana on its keys (or none, as the US
// keyboard) changes its profile, nothing else.

#include <optional>
#include <string_view>

#include "keyboard/key_data_obj.h"
#include "keyboard/keyboard_profile.h"
#include "reading/kana_typing.h"

/// The key event that types this half-width kana (U+FF61 to U+FF9F, ﾞ and ﾟ included) with the
/// カナ lock on, SHIFT held where the key top prints it shifted (ｧ, ｯ); nothing when no key of
/// this keyboard types it (every kana on a keyboard without a カナ lock).
std::optional<KeyDataObj> keyTypingKana(const keyboard::KeyboardProfile& keyboard, char32_t halfWidthKana);
/// The key event that types this ASCII character with the カナ lock off (' is SHIFT+7 on the
/// Japanese keyboards, a key of its own on the US keyboard).
std::optional<KeyDataObj> keyTypingCharacter(const keyboard::KeyboardProfile& keyboard, char character);

/// The half-width kana a key event typed with the カナ lock on, or nothing (always nothing on a
/// keyboard without a カナ lock).
std::optional<char32_t> kanaTypedBy(const keyboard::KeyboardProfile& keyboard, const KeyDataObj& key);

/// What a key event types in a word: a kana key in kana input, a letter or sign in romaji. A key
/// that types neither (a function key, a chord with CTRL or GRPH) is a wrong key.
reading::TypingStep typeWordKey(const keyboard::KeyboardProfile& keyboard, reading::KanaTyping& typing,
                                const KeyDataObj& key);

/// Whether kana input on this keyboard types every kana of the reading (never without a カナ
/// lock).
bool typableByKanaKeys(const keyboard::KeyboardProfile& keyboard, std::u32string_view reading);
