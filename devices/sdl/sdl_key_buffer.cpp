#include "devices/sdl/sdl_key_buffer.h"

#include "devices/sdl/sdl_key_map.h"
#include "platform/pc98_keyboard.h"

namespace platform {
namespace {
/// How long one wait for an event lasts before the window is pumped again regardless. Any
/// event ends the wait at once, so this only bounds how often an idle program wakes.
constexpr auto EVENT_WAIT = std::chrono::milliseconds(100);
}  // namespace

SdlKeyBuffer::SdlKeyBuffer(SdlWindow& window, KeyboardKind keyboard)
    : window_(window), keyboard_(keyboardLayout(keyboard)) {
    capsLock_ = (SDL_GetModState() & KMOD_CAPS) != 0;
    window_.setKeyboardSink(this);
}

SdlKeyBuffer::~SdlKeyBuffer() {
    window_.setKeyboardSink(nullptr);
}

KeyPress SdlKeyBuffer::waitKey() {
    // Pumps even when a key is waiting: the screen is shown before the program reads on, and a
    // closed window ends the program before it takes another key.
    window_.pump();
    while (buffer_.empty()) {
        window_.waitForEvent(EVENT_WAIT);
    }
    const KeyPress press = buffer_.front();
    buffer_.pop_front();
    return press;
}

bool SdlKeyBuffer::hasKey() {
    window_.pump();
    return !buffer_.empty();
}

std::uint8_t SdlKeyBuffer::shiftStatus() {
    window_.pump();
    return currentStatus();
}

std::uint8_t SdlKeyBuffer::currentStatus() const {
    const auto heldEither = [&](SDL_Scancode left, SDL_Scancode right) {
        return held_[left] || held_[right];
    };
    std::uint8_t status = 0;
    if (heldEither(SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT)) {
        status |= SHIFT_STATUS_SHIFT;
    }
    if (capsLock_) {
        status |= SHIFT_STATUS_CAPS;
    }
    if (kanaLock_) {
        status |= SHIFT_STATUS_KANA;
    }
    if (heldEither(SDL_SCANCODE_LALT, SDL_SCANCODE_RALT)) {
        status |= SHIFT_STATUS_GRPH;
    }
    if (heldEither(SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL)) {
        status |= SHIFT_STATUS_CTRL;
    }
    return status;
}

void SdlKeyBuffer::onKeyEvent(const SDL_KeyboardEvent& event) {
    const SDL_Scancode scancode = event.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
        return;
    }
    const bool jis = keyboard_.kind() == KeyboardKind::JIS;
    // Every key event carries the lock state of the host keyboard; CAPS follows Caps Lock, but
    // on the JIS keyboard only SHIFT+英数 switches it, whatever the host's layout does.
    const bool capsBefore = capsLock_;
    if (!jis) {
        capsLock_ = (event.keysym.mod & KMOD_CAPS) != 0;
    }
    const bool down = event.state == SDL_PRESSED;
    const bool repeat = event.repeat != 0;
    held_[scancode] = down;
    if (!down) {
        return;
    }
    const auto key = keyForScancode(keyboard_.kind(), scancode);
    if (!key) {
        return;
    }
    if (*key == pc98::KEY_KANA && !repeat && keyboard_.hasKanaLock()) {
        kanaLock_ = !kanaLock_;
        tellLockSwitched(*key, SHIFT_STATUS_KANA, kanaLock_);
    }
    // The host switches Caps Lock as the key goes down; a state that changed otherwise (while
    // another window had the focus) was not switched here and is not told.
    if (*key == pc98::KEY_CAPS && !repeat && capsLock_ != capsBefore) {
        tellLockSwitched(*key, SHIFT_STATUS_CAPS, capsLock_);
    }
    if (jis && *key == pc_keys::KEY_EISU && (currentStatus() & SHIFT_STATUS_SHIFT) != 0) {
        if (!repeat) {
            capsLock_ = !capsLock_;
            tellLockSwitched(*key, SHIFT_STATUS_CAPS, capsLock_);
        }
        return;
    }
    if (!keyboard_.entersKeyBuffer(*key)) {
        return;
    }
    if ((repeat && !buffer_.empty()) || buffer_.size() >= CAPACITY) {
        return;
    }
    // The entry keeps the shift keys held now, as the key goes down: a chord let go before the
    // program takes the key is still that chord.
    const KeyPress press = keyboard_.keyPressFor(*key, currentStatus());
    buffer_.push_back(press);
    if (listener_) {
        listener_(press);
    }
}

void SdlKeyBuffer::tellLockSwitched(std::uint8_t key, ShiftStatusBit lock, bool on) {
    if (listener_) {
        listener_(KeyPress{key, 0, currentStatus()});
    }
    if (lockListener_ != nullptr) {
        lockListener_->lockSwitched(lock, on);
    }
}

void SdlKeyBuffer::onFocusChanged(bool gained) {
    // Keys let go while another window had the focus are never reported: forget them all.
    held_.reset();
    if (gained && keyboard_.kind() != KeyboardKind::JIS) {
        capsLock_ = (SDL_GetModState() & KMOD_CAPS) != 0;
    }
}

}  // namespace platform
