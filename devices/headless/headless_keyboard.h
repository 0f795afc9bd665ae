#pragma once
// Scripted keys for the headless machine. A test or script presses keys (a key code with the
// shift keys held and the locks on); each press enters the buffer once with the codes the
// keyboard BIOS would report and the shift status of the moment it was pressed. shiftStatus()
// answers for the key most recently taken, as if its shift keys were still held when the program
// asks; releaseShiftKeys() lets them go (the entry taken keeps its own status all the same).
//
//     platform::HeadlessKeyboard keys;
//     keys.pressKey(platform::pc98::KEY_A, platform::SHIFT_STATUS_SHIFT);  // 'A'
//     keys.typeText("abc");                                                 // three presses
//     keys.setWaitHook([&](platform::HeadlessKeyboard& k) { ... push or throw ... });

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/key_buffer.h"
#include "platform/keyboard_layout.h"

namespace platform {

class HeadlessKeyboard final : public KeyBuffer {
  public:
    /// Called when the program waits for a key and the buffer is empty. It may press keys, or
    /// throw to end the run; if the buffer is still empty after it returns, waitKey throws
    /// std::logic_error.
    using WaitHook = std::function<void(HeadlessKeyboard&)>;

    /// The keyboard whose tables pressKey and typeChar use: the PC-9801's unless told.
    void setKeyboard(KeyboardKind keyboard) { layout_ = &keyboardLayout(keyboard); }

    /// Presses a key with these shift keys held and locks on (SHIFT_STATUS_* bits). The key code
    /// and character code come from the keyboard's tables. The shift keys themselves (and on the
    /// PC-9801 STOP and COPY) put nothing into the buffer; pressing CAPS or カナ here toggles that
    /// lock (カナ only where the keyboard has one), as SHIFT with 英数 does CAPS on the JIS keyboard.
    void pressKey(std::uint8_t keyCode, std::uint8_t shiftStatus = 0);

    /// Enters exactly these codes, with the shift status of the moment of pressing.
    void pressRaw(KeyPress press, std::uint8_t shiftStatus = 0);

    /// Presses the key that types this character with the current locks (SHIFT or CTRL as
    /// needed); throws std::invalid_argument when no key types it.
    void typeChar(std::uint8_t charCode);
    /// typeChar for each byte.
    void typeText(std::string_view bytes);

    /// The locks that pressKey adds to every press (SHIFT_STATUS_CAPS / SHIFT_STATUS_KANA). A
    /// lock that changes is told to the lock listener, as a press of its key would be.
    void setLocks(bool capsLock, bool kanaLock);
    std::uint8_t locks() const { return locks_; }

    /// From now on shiftStatus() reports only the locks, as if the held keys were let go.
    void releaseShiftKeys() { currentStatus_ &= LOCK_BITS; }

    void setWaitHook(WaitHook hook) { waitHook_ = std::move(hook); }
    /// Called when the program looks whether a key is waiting and none is (hasKey): it may press
    /// keys that the learner pressed while the program was still busy (speaking).
    void setPollHook(WaitHook hook) { pollHook_ = std::move(hook); }

    std::size_t pending() const { return queue_.size(); }
    void clear() { queue_.clear(); }

    KeyPress waitKey() override;
    bool hasKey() override;
    std::uint8_t shiftStatus() override { return currentStatus_; }
    void setLockListener(LockListener* listener) override { lockListener_ = listener; }

  private:
    static constexpr std::uint8_t LOCK_BITS = SHIFT_STATUS_CAPS | SHIFT_STATUS_KANA;

    const KeyboardLayout* layout_ = &keyboardLayout(KeyboardKind::PC98);
    std::deque<KeyPress> queue_;
    std::uint8_t locks_ = 0;
    std::uint8_t currentStatus_ = 0;
    /// Sets the locks and tells the listener of each that changed.
    void switchLocks(std::uint8_t locks);

    WaitHook waitHook_;
    WaitHook pollHook_;
    LockListener* lockListener_ = nullptr;
};

}  // namespace platform
