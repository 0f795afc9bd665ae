#include "keyboard/read_key.h"

#include "platform/break_checking.h"

KeyDataObj readKey(platform::KeyBuffer& keys) {
    platform::KeyPress press{};
    {
        const platform::BreakCheckingOff noBreak;
        press = keys.waitKey();
    }
    return keyDataFor(press);
}

KeyDataObj keyDataFor(const platform::KeyPress& press) {
    // The status the key went down with, not the keyboard's now: a learner's chord stays that
    // chord even when the shift key is let go before the program gets round to the key.
    const std::uint8_t flags = press.shiftStatus;
    std::uint8_t modifiers = 0;
    if ((flags & platform::SHIFT_STATUS_CAPS) != 0) {
        modifiers |= MOD_CAPS;
    }
    if ((flags & platform::SHIFT_STATUS_CTRL) != 0) {
        modifiers |= MOD_CTRL;
    }
    if ((flags & platform::SHIFT_STATUS_SHIFT) != 0) {
        modifiers |= MOD_SHIFT_1 | MOD_SHIFT_2;
    }
    if ((flags & platform::SHIFT_STATUS_KANA) != 0) {
        modifiers |= MOD_KANA;
    }
    if ((flags & platform::SHIFT_STATUS_GRPH) != 0) {
        modifiers |= MOD_GRPH;
    }
    return KeyDataObj(press.scanCode, press.charCode, modifiers);
}
