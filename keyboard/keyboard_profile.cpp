/*
 * Builds what the program needs to know of a keyboard from its platform layout: the words for its
 * modifier keys and a reverse table from kana to key. The constructor fills that table once, by
 * asking the layout what each key types under the kana lock, and kanaKeyFor then searches it.
 * KeyboardProfile::of hands out one shared profile per kind. The free functions at the end convert
 * between setting values and keyboard kinds and supply two messages.
 */
#include "keyboard/keyboard_profile.h"

#include "keyboard_profile_texts.h"

namespace keyboard {
namespace {

// The half-width katakana range of JIS X 0201, which includes its punctuation and sound marks:
// 0xB1 passes, 0x41 does not.
bool isKana(std::uint8_t code) {
    return code >= 0xA1 && code <= 0xDF;
}

}  // namespace

KeyboardProfile::KeyboardProfile(const platform::KeyboardLayout& layout) : layout_(layout) {
    // Without a kana lock the table stays empty, so kanaKeyFor finds nothing.
    if (!layout.hasKanaLock()) {
        return;
    }
    for (const auto& key : layout.allKeys()) {
        if (!layout.entersKeyBuffer(key.keyCode)) {
            continue;
        }
        const std::uint8_t plain = layout.charCodeFor(key.keyCode, platform::pc98::KeyTable::KANA);
        const std::uint8_t shifted = layout.charCodeFor(key.keyCode, platform::pc98::KeyTable::KANA_SHIFT);
        if (isKana(plain)) {
            kanaKeys_.push_back({plain, key.keyCode, false});
        }
        // A key that gives the same kana with and without SHIFT is listed once, as unshifted.
        if (isKana(shifted) && shifted != plain) {
            kanaKeys_.push_back({shifted, key.keyCode, true});
        }
    }
}

// The function-local statics are built on the first call, once even when several threads call, and
// live until the program ends, so callers may keep the reference.
const KeyboardProfile& KeyboardProfile::of(KeyboardKind kind) {
    static const KeyboardProfile pc98(platform::keyboardLayout(KeyboardKind::PC98));
    static const KeyboardProfile jis(platform::keyboardLayout(KeyboardKind::JIS));
    static const KeyboardProfile us(platform::keyboardLayout(KeyboardKind::US));
    switch (kind) {
        case KeyboardKind::PC98:
            return pc98;
        case KeyboardKind::JIS:
            return jis;
        case KeyboardKind::US:
            return us;
    }
    // Reached only when the value is none of the three kinds above.
    return pc98;
}

ModifierWords KeyboardProfile::shiftWords() const {
    return {keyboard_texts::SHIFT_PANEL_TEXT, keyboard_texts::SHIFT_SPOKEN};
}

ModifierWords KeyboardProfile::ctrlWords() const {
    return {keyboard_texts::CTRL_PANEL_TEXT, keyboard_texts::CTRL_SPOKEN};
}

ModifierWords KeyboardProfile::altWords() const {
    if (kind() == KeyboardKind::PC98) {
        return {keyboard_texts::PC98_GRPH_PANEL_TEXT, keyboard_texts::PC98_GRPH_SPOKEN};
    }
    return {keyboard_texts::PC_ALT_PANEL_TEXT, keyboard_texts::PC_ALT_SPOKEN};
}

std::string_view KeyboardProfile::capsPanelText() const {
    return keyboard_texts::CAPS_PANEL_TEXT;
}

std::string_view KeyboardProfile::kanaPanelText() const {
    return keyboard_texts::KANA_PANEL_TEXT;
}

std::string_view KeyboardProfile::altChordPrefix() const {
    return kind() == KeyboardKind::PC98 ? keyboard_texts::PC98_GRPH_CHORD : keyboard_texts::PC_ALT_CHORD;
}

std::optional<KanaKey> KeyboardProfile::kanaKeyFor(std::uint8_t kana) const {
    // Unshifted first: ﾛ is typed without SHIFT even where a shifted key would give it too.
    for (const bool shift : {false, true}) {
        for (const KanaKey& key : kanaKeys_) {
            if (key.kana == kana && key.shift == shift) {
                return key;
            }
        }
    }
    return std::nullopt;
}

std::string_view KeyboardProfile::dataSubfolder() const {
    return kind() == KeyboardKind::PC98 ? std::string_view{} : name();
}

KeyboardKind keyboardNamedBy(settings::KeyboardChoice choice) {
    switch (choice) {
        case settings::KeyboardChoice::Jis:
            return KeyboardKind::JIS;
        case settings::KeyboardChoice::Us:
            return KeyboardKind::US;
        case settings::KeyboardChoice::Auto:
        case settings::KeyboardChoice::Pc98:
            break;
    }
    return KeyboardKind::PC98;
}

// Never gives Auto, so passing the result to keyboardNamedBy gives the same keyboard back.
settings::KeyboardChoice settingNaming(KeyboardKind keyboard) {
    switch (keyboard) {
        case KeyboardKind::PC98:
            return settings::KeyboardChoice::Pc98;
        case KeyboardKind::JIS:
            return settings::KeyboardChoice::Jis;
        case KeyboardKind::US:
            return settings::KeyboardChoice::Us;
    }
    return settings::KeyboardChoice::Pc98;
}

ModifierWords noKanaLockMessage() {
    return {keyboard_texts::NO_KANA_LOCK_TEXT, keyboard_texts::NO_KANA_LOCK_SPOKEN};
}

ModifierWords romajiOnlyMessage() {
    return {keyboard_texts::ROMAJI_ONLY_TEXT, keyboard_texts::ROMAJI_ONLY_SPOKEN};
}

}  // namespace keyboard
