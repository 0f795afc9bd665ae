#pragma once
// The PC keyboard as the PC-9801 keyboard BIOS: key events from the window's pump become
// entries of one bounded key buffer with PC-9801 key and character codes (see sdl_key_map.h and
// platform/pc98_keyboard.h), and the shift keys and locks become the shift status.
//
//     platform::SdlWindow window;
//     platform::SdlKeyBuffer keys(window);   // the window must outlive it
//     keys.setKeyPressListener([&](const platform::KeyPress&) { speech.cut(); });
//
// Key repeat: a held key repeats as on the PC-9801, but a repeat enters the buffer only while
// the buffer is empty, so holding a key never builds a backlog of announcements.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "devices/sdl/sdl_window.h"
#include "platform/key_buffer.h"
#include "platform/keyboard_layout.h"

namespace platform {

class SdlKeyBuffer final : public KeyBuffer, private SdlKeyboardSink {
  public:
    /// Entries the buffer holds, as the keyboard BIOS's buffer; further presses are dropped.
    static constexpr std::size_t CAPACITY = 16;

    /// Called for every press that enters the buffer and for every switch of a lock (with the
    /// lock's key code), while the window pumps: a lock is a key the learner pressed, and cuts
    /// speech as one. It must not pump or wait itself.
    using KeyPressListener = std::function<void(const KeyPress&)>;

    /// keyboard: the learner's keyboard, whose keys and locks the buffer reports. On the JIS
    /// keyboard SHIFT+英数 switches CAPS (the 英数 key alone is a key); on the others CAPS
    /// follows the host's Caps Lock. カナ is the buffer's own lock, switched by カタカナ/ひらがな
    /// (on the PC-9801 keyboard also by Scroll Lock); the US keyboard has none.
    explicit SdlKeyBuffer(SdlWindow& window, KeyboardKind keyboard = KeyboardKind::PC98);
    ~SdlKeyBuffer();
    SdlKeyBuffer(const SdlKeyBuffer&) = delete;
    SdlKeyBuffer& operator=(const SdlKeyBuffer&) = delete;

    void setKeyPressListener(KeyPressListener listener) { listener_ = std::move(listener); }

    /// Pumps the window (at least once) until a key is in the buffer; throws PowerOff once the
    /// window is closed, also when a key is still waiting.
    KeyPress waitKey() override;
    /// Pumps once, then answers.
    bool hasKey() override;
    /// Pumps once, then reports the shift keys held and the locks on.
    std::uint8_t shiftStatus() override;
    void setLockListener(LockListener* listener) override { lockListener_ = listener; }

  private:
    void onKeyEvent(const SDL_KeyboardEvent& event) override;
    void onFocusChanged(bool gained) override;
    std::uint8_t currentStatus() const;
    /// Tells both listeners that this lock key switched its lock.
    void tellLockSwitched(std::uint8_t key, ShiftStatusBit lock, bool on);

    SdlWindow& window_;
    const KeyboardLayout& keyboard_;
    std::deque<KeyPress> buffer_;
    std::bitset<SDL_NUM_SCANCODES> held_;
    bool capsLock_ = false;
    bool kanaLock_ = false;
    KeyPressListener listener_;
    LockListener* lockListener_ = nullptr;
};

}  // namespace platform
