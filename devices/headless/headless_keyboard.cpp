/*
 * Plays a keyboard from a script: presses are queued and handed out in order. Typed characters are
 * first turned into strokes by the layout and then go the way of pressed keys, so the lock state
 * kept here affects both. When the queue is empty, a hook may add presses before the caller gets
 * its answer.
 */
#include "devices/headless/headless_keyboard.h"

#include <stdexcept>
#include <string>

#include "platform/pc98_keyboard.h"

namespace platform {

void HeadlessKeyboard::pressKey(std::uint8_t keyCode, std::uint8_t shiftStatus) {
    const bool jisCaps = layout_->kind() == KeyboardKind::JIS && keyCode == pc_keys::KEY_EISU &&
                         (shiftStatus & SHIFT_STATUS_SHIFT) != 0;
    if (keyCode == pc98::KEY_CAPS || jisCaps) {
        switchLocks(static_cast<std::uint8_t>(locks_ ^ SHIFT_STATUS_CAPS));
    } else if (keyCode == pc98::KEY_KANA && layout_->hasKanaLock()) {
        switchLocks(static_cast<std::uint8_t>(locks_ ^ SHIFT_STATUS_KANA));
    }
    // Comes after the lock switching, so a lock key that enters no buffer still takes effect.
    if (jisCaps || !layout_->entersKeyBuffer(keyCode)) {
        return;
    }
    const auto status = static_cast<std::uint8_t>(shiftStatus | locks_);
    queue_.push_back(layout_->keyPressFor(keyCode, status));
}

// Bypasses layout and locks: the given status replaces the one in the press, and no lock bits are
// added.
void HeadlessKeyboard::pressRaw(KeyPress press, std::uint8_t shiftStatus) {
    press.shiftStatus = shiftStatus;
    queue_.push_back(press);
}

void HeadlessKeyboard::typeChar(std::uint8_t charCode) {
    // The locks in force now decide the stroke, so text must be typed after any lock change meant
    // for it.
    const auto stroke =
        layout_->keyStrokeFor(charCode, (locks_ & SHIFT_STATUS_CAPS) != 0, (locks_ & SHIFT_STATUS_KANA) != 0);
    if (!stroke) {
        throw std::invalid_argument("no key types character code " + std::to_string(charCode) +
                                    " with the current locks");
    }
    pressKey(stroke->keyCode, static_cast<std::uint8_t>((stroke->shift ? SHIFT_STATUS_SHIFT : 0) |
                                                        (stroke->ctrl ? SHIFT_STATUS_CTRL : 0)));
}

void HeadlessKeyboard::typeText(std::string_view bytes) {
    for (const char byte : bytes) {
        typeChar(static_cast<std::uint8_t>(byte));
    }
}

void HeadlessKeyboard::setLocks(bool capsLock, bool kanaLock) {
    switchLocks(
        static_cast<std::uint8_t>((capsLock ? SHIFT_STATUS_CAPS : 0) | (kanaLock ? SHIFT_STATUS_KANA : 0)));
}

void HeadlessKeyboard::switchLocks(std::uint8_t locks) {
    // Only differing bits remain: going from CAPS to CAPS plus KANA leaves KANA, so the listener
    // is called once, and setting the same locks again calls nobody.
    const std::uint8_t changed = locks ^ locks_;
    locks_ = locks;
    if (lockListener_ == nullptr) {
        return;
    }
    for (const ShiftStatusBit lock : {SHIFT_STATUS_CAPS, SHIFT_STATUS_KANA}) {
        if ((changed & lock) != 0) {
            lockListener_->lockSwitched(lock, (locks_ & lock) != 0);
        }
    }
}

bool HeadlessKeyboard::hasKey() {
    if (queue_.empty() && pollHook_) {
        pollHook_(*this);
    }
    return !queue_.empty();
}

KeyPress HeadlessKeyboard::waitKey() {
    if (queue_.empty() && waitHook_) {
        waitHook_(*this);
    }
    if (queue_.empty()) {
        // Throws rather than blocks when the hook has added nothing either.
        throw std::logic_error("the program waits for a key, but no key is scripted");
    }
    const KeyPress press = queue_.front();
    queue_.pop_front();
    // The status follows the key taken, not the last one queued.
    currentStatus_ = press.shiftStatus;
    return press;
}

}  // namespace platform
