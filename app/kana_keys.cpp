/*
 * Turns kana and ASCII characters into the key events that type them, and key events back into
 * what they type, asking the keyboard profile for the keys. The events are built to look like read
 * ones, so both directions share the same codes and modifier bits. typeWordKey feeds a read key
 * into the word's typing state.
 */
#include "app/kana_keys.h"

#include "reading/character_forms.h"

namespace {

// The Unicode range and the one-byte range below run in step, 63 values each, so one offset
// converts either way.
constexpr char32_t FIRST_HALF_WIDTH_KANA = 0xFF61;
constexpr char32_t LAST_HALF_WIDTH_KANA = 0xFF9F;
constexpr std::uint8_t FIRST_KANA_CODE = 0xA1;
constexpr std::uint8_t LAST_KANA_CODE = 0xDF;

/// The key event of a key pressed with these shift keys: what the keyboard itself reports.
KeyDataObj keyEvent(std::uint8_t keyCode, std::uint8_t charCode, bool shift, bool ctrl, bool kanaLock) {
    std::uint8_t modifiers = kanaLock ? MOD_KANA : 0;
    if (shift) {
        modifiers |= MOD_SHIFT_1 | MOD_SHIFT_2;
    }
    if (ctrl) {
        modifiers |= MOD_CTRL;
    }
    return KeyDataObj(keyCode, charCode, modifiers);
}

}  // namespace

std::optional<KeyDataObj> keyTypingKana(const keyboard::KeyboardProfile& keyboard, char32_t halfWidthKana) {
    if (halfWidthKana < FIRST_HALF_WIDTH_KANA || halfWidthKana > LAST_HALF_WIDTH_KANA) {
        return std::nullopt;
    }
    // For ｱ, U+FF71, the offset is 0x10, which gives the code 0xB1.
    const auto code = static_cast<std::uint8_t>(FIRST_KANA_CODE + (halfWidthKana - FIRST_HALF_WIDTH_KANA));
    const auto key = keyboard.kanaKeyFor(code);
    if (!key) {
        return std::nullopt;
    }
    return keyEvent(key->keyCode, code, key->shift, false, true);
}

std::optional<KeyDataObj> keyTypingCharacter(const keyboard::KeyboardProfile& keyboard, char character) {
    const auto code = static_cast<std::uint8_t>(character);
    const auto stroke = keyboard.layout().keyStrokeFor(code, false, false);
    if (!stroke) {
        return std::nullopt;
    }
    return keyEvent(stroke->keyCode, code, stroke->shift, stroke->ctrl, false);
}

std::optional<char32_t> kanaTypedBy(const keyboard::KeyboardProfile& keyboard, const KeyDataObj& key) {
    if (!keyboard.hasKanaLock() || (key.modifiers & MOD_KANA) == 0 || key.charCode < FIRST_KANA_CODE ||
        key.charCode > LAST_KANA_CODE) {
        return std::nullopt;
    }
    return FIRST_HALF_WIDTH_KANA + (key.charCode - FIRST_KANA_CODE);
}

reading::TypingStep typeWordKey(const keyboard::KeyboardProfile& keyboard, reading::KanaTyping& typing,
                                const KeyDataObj& key) {
    // Kana is tried first; a key that types none may still count as romaji, even with the lock on.
    if (const auto kana = kanaTypedBy(keyboard, key)) {
        return typing.typeKana(*kana);
    }
    if (key.charCode >= 0x20 && key.charCode < 0x7F && (key.modifiers & (MOD_CTRL | MOD_GRPH)) == 0) {
        return typing.typeRomaji(static_cast<char>(key.charCode));
    }
    return {};
}

bool typableByKanaKeys(const keyboard::KeyboardProfile& keyboard, std::u32string_view reading) {
    if (!keyboard.hasKanaLock()) {
        return false;
    }
    for (const char32_t kana : reading) {
        // A kana may take several keystrokes, such as a base kana and its voiced mark, and each
        // needs a key. An empty reading passes on a keyboard with the lock.
        const std::u32string keys = reading::halfWidthKanaFor(kana);
        if (keys.empty()) {
            return false;
        }
        for (const char32_t half : keys) {
            if (!keyTypingKana(keyboard, half)) {
                return false;
            }
        }
    }
    return true;
}
