#include "keyboard/read_key.h"

#include "platform/break_checking.h"

KeyDataObj readKey(platform::KeyBuffer& keys) {
    std::uint8_t modifiers = 0;
    platform::KeyPress press{};
    std::uint8_t flags = 0;
    {
        const platform::BreakCheckingOff noBreak;
        press = keys.waitKey();
        // Read after the key: the bits describe the keyboard when the key is read.
        flags = keys.shiftStatus();
    }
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
