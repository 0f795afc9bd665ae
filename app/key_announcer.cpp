#include "app/key_announcer.h"

#include <string>

#include "app/c_text.h"
#include "app/input_observer.h"
#include "app/spoken_key_name.h"
#include "keyboard/read_key.h"
#include "speech/speak.h"

namespace {

constexpr std::uint8_t ESC_SCAN_CODE = 0x00;

bool isControlCharacter(std::uint8_t code) { return code <= 0x1F || code == 0x7F; }

}  // namespace

std::string keyFallbackText(std::uint8_t charCode) {
    return isControlCharacter(charCode) ? std::string("^") : std::string(1, static_cast<char>(charCode));
}

std::int16_t KeyAnnouncer::announceKey(std::optional<std::string_view> expected) {
    panels_.keyPanelOffset = announceMode == AnnounceMode::MODE_PRACTICE ? 100 : 0;

    KeyDataObj key;
    key = readKey(keys_);
    if (InputObserver* observer = inputObserver()) {
        observer->keyRead(key);
    }
    panels_.hideKeyPanels();

    std::string text;
    if (const auto name = names_.find(key.scanCode)) {
        text = *name;
        panels_.showKeyPanel(text, true);
    } else {
        text = keyFallbackText(key.charCode);
        panels_.showKeyPanel(text, false);
    }

    if (key.modifiers & (MOD_SHIFT_1 | MOD_SHIFT_2)) {
        panels_.showShiftPanel();
    }
    if (key.modifiers & MOD_CTRL) {
        panels_.showCtrlPanel();
    }
    if (key.modifiers & MOD_GRPH) {
        panels_.showGrphPanel();
    }
    if (key.modifiers & MOD_CAPS) {
        panels_.showCapsPanel();
    }
    if (key.modifiers & MOD_KANA) {
        panels_.showKanaPanel();
    }
    speak(spokenKeyName(key, text, names_));

    const bool shift2 = (key.modifiers & MOD_SHIFT_2) != 0;
    if (shift2 && text == ESCAPE_KEY_NAME) {
        return ANNOUNCE_ABORT;
    }
    // A table that names no key "ｴｽｹｰﾌﾟ" (missing, damaged or edited) would leave practice
    // without a way out: Shift with the ESC key itself still stops then.
    if (shift2 && key.scanCode == ESC_SCAN_CODE && !names_.hasName(ESCAPE_KEY_NAME)) {
        return ANNOUNCE_ABORT;
    }
    if (expected && text == cText(*expected)) {
        return ANNOUNCE_RIGHT;
    }
    return ANNOUNCE_WRONG;
}
