#include "app/key_announcer.h"

#include <array>

#include "app/c_text.h"
#include "app/key_text.h"
#include "app/spoken_key_name.h"
#include "keyboard/read_key.h"
#include "platform/pc98_keyboard.h"
#include "speech/speak.h"

namespace {

struct ModifierIndicator {
    std::uint8_t bits;
    ModifierPanel panel;
};

/// The indicator panels in the order they are shown, each with the bits that show it.
constexpr std::array<ModifierIndicator, 5> MODIFIER_INDICATORS{{
    {MOD_SHIFT_1 | MOD_SHIFT_2, ModifierPanel::SHIFT},
    {MOD_CTRL, ModifierPanel::CTRL},
    {MOD_GRPH, ModifierPanel::GRPH},
    {MOD_CAPS, ModifierPanel::CAPS},
    {MOD_KANA, ModifierPanel::KANA},
}};

}  // namespace

bool isRepeatQuestionChord(const KeyDataObj& key) {
    constexpr std::uint8_t CTRL_AND_GRPH = MOD_CTRL | MOD_GRPH;
    return key.scanCode == platform::pc98::KEY_SPACE && (key.modifiers & CTRL_AND_GRPH) == CTRL_AND_GRPH;
}

std::int16_t KeyAnnouncer::announceKey(std::optional<std::string_view> expected) {
    view_.keyPanelOffset = announceMode == AnnounceMode::MODE_PRACTICE ? 100 : 0;

    // While the key is awaited, a lock switched meanwhile asks the question again after its own
    // name; the wait may end by an exception (the window closed), which ends the asking too.
    struct Awaiting {
        Awaiting(KeyAnnouncer& announcer, std::optional<std::string_view> question) : owner(announcer) {
            if (question) {
                owner.awaitedQuestion_.assign(cText(*question));
                owner.awaiting_ = true;
            }
        }
        Awaiting(const Awaiting&) = delete;
        Awaiting& operator=(const Awaiting&) = delete;
        ~Awaiting() { owner.awaiting_ = false; }
        KeyAnnouncer& owner;
    };
    KeyDataObj key;
    {
        const Awaiting awaiting(*this, expected);
        key = readKey(keys_);
    }
    if (input_ != nullptr) {
        input_->keyRead(key);
    }
    // Asking for the question again is not an answer: the panels of the last key stay.
    if (expected && isRepeatQuestionChord(key)) {
        return ANNOUNCE_REPEAT;
    }
    view_.hideKeyPanels();

    const KeyText text = keyTextFor(key, names_, keyboard_);
    view_.showKeyPanel(text.drawn, text.wide);
    for (const ModifierIndicator& indicator : MODIFIER_INDICATORS) {
        if ((key.modifiers & indicator.bits) != 0) {
            view_.showModifierPanel(indicator.panel);
        }
    }
    speak(spokenKeyName(key, text.ownKey, names_, keyboard_));
    lastKeyText_ = text.drawn;
    lastKeyCode_ = key.scanCode;

    const bool shift2 = (key.modifiers & MOD_SHIFT_2) != 0;
    if (shift2 && text.drawn == ESCAPE_KEY_NAME) {
        return ANNOUNCE_ABORT;
    }
    // A table that names no key "ｴｽｹｰﾌﾟ" (missing, damaged or edited) would leave practice
    // without a way out: Shift with the ESC key itself still stops then.
    if (shift2 && key.scanCode == platform::pc98::KEY_ESC && !names_.hasName(ESCAPE_KEY_NAME)) {
        return ANNOUNCE_ABORT;
    }
    if (expected && text.drawn == cText(*expected)) {
        return ANNOUNCE_RIGHT;
    }
    return ANNOUNCE_WRONG;
}
