#pragma once
// The keyboard BIOS and the MS-DOS console in one: every key press enters one buffer once, with
// its PC-9801 key code and character code; readKey and the console functions both take from it.

#include <cstdint>

namespace platform {

/// One entry of the key buffer, as the keyboard BIOS reports it (AH, AL), with the shift status
/// (ShiftStatusBit) at the moment the key went down. A chord is kept as the learner made it even
/// when a shift key is let go before the program takes the key.
struct KeyPress {
    std::uint8_t scanCode;
    std::uint8_t charCode;
    std::uint8_t shiftStatus = 0;
};

/// Shift-status bits, as the keyboard BIOS reports them.
enum ShiftStatusBit : std::uint8_t {
    SHIFT_STATUS_SHIFT = 0x01,
    SHIFT_STATUS_CAPS = 0x02,
    SHIFT_STATUS_KANA = 0x04,
    SHIFT_STATUS_GRPH = 0x08,
    SHIFT_STATUS_CTRL = 0x10,
};

/// Told each time the learner switches a lock (CAPS or カナ), on the program thread, from inside
/// whatever wait or pump saw the switch. It may queue speech but must not wait or read keys.
class LockListener {
  public:
    virtual ~LockListener() = default;
    /// lock: SHIFT_STATUS_CAPS or SHIFT_STATUS_KANA; on: its state from now on.
    virtual void lockSwitched(ShiftStatusBit lock, bool on) = 0;
};

class KeyBuffer {
  public:
    virtual ~KeyBuffer() = default;
    /// Waits (keeping the window alive) until a key is in the buffer, removes and returns it.
    virtual KeyPress waitKey() = 0;
    /// True when a key is waiting; returns at once.
    virtual bool hasKey() = 0;
    /// The shift keys held and the locks on, now (a key's own status travels with its entry).
    virtual std::uint8_t shiftStatus() = 0;
    /// Who is told of lock switches from now on (none: nullptr). A buffer whose locks never
    /// change by a key press keeps nobody.
    virtual void setLockListener(LockListener* listener) { (void)listener; }
};

}  // namespace platform
