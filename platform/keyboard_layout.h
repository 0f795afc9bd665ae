#pragma once
// The keyboards a learner may own, as the program sees them: the PC-9801 keyboard, the Japanese
// 106/109 keyboard (JIS) and the US 104 keyboard. Each has its own keys, key-top labels,
// character tables and locks; all report keys in one code space (see docs/development.md):
//
// - a key that is the PC-9801 key of the same meaning (the same character unshifted, or the
//   same job: the letters, digits, ESC, BS, TAB, SPACE, the arrows, INS, DEL, Page Down as
//   ROLL UP, Page Up as ROLL DOWN, Home as HOME/CLR, 変換, 無変換, the keypad) reports that
//   key's PC-9801 code, with SHIFT and CTRL as the PC-9801 reports it;
// - a key the PC-9801 has no counterpart for reports a code of its own (pc_keys below), in
//   codes the PC-9801 leaves unused below 80h.
//
// The shift status keeps its PC-9801 bits; Alt is the GRPH bit and Caps Lock the CAPS bit.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/key_buffer.h"
#include "platform/key_rows.h"
#include "platform/pc98_keyboard.h"

namespace platform {

/// Which keyboard the learner owns.
enum class KeyboardKind : std::uint8_t { PC98, JIS, US };

namespace pc_keys {
// Keys of the PC keyboards that the PC-9801 keyboard has no counterpart for.
constexpr std::uint8_t KEY_END = 0x57;
constexpr std::uint8_t KEY_PRINT_SCREEN = 0x58;
constexpr std::uint8_t KEY_SCROLL_LOCK = 0x59;
constexpr std::uint8_t KEY_PAUSE = 0x5A;
constexpr std::uint8_t KEY_HANKAKU_ZENKAKU = 0x5B;  ///< 半角/全角 (JIS)
constexpr std::uint8_t KEY_EISU = 0x5C;             ///< 英数, Caps Lock with Shift (JIS)
constexpr std::uint8_t KEY_WINDOWS = 0x5D;          ///< either Windows key
constexpr std::uint8_t KEY_MENU = 0x5E;
constexpr std::uint8_t KEY_NUM_LOCK = 0x5F;
constexpr std::uint8_t KEY_F11 = 0x6C;
constexpr std::uint8_t KEY_F12 = 0x6D;
constexpr std::uint8_t KEY_PAD_ENTER = 0x6E;
// Keys of the US keyboard whose unshifted character no PC-9801 key types.
constexpr std::uint8_t KEY_EQUALS = 0x6F;
constexpr std::uint8_t KEY_BACKSLASH = 0x75;
constexpr std::uint8_t KEY_APOSTROPHE = 0x76;
constexpr std::uint8_t KEY_GRAVE = 0x77;
}  // namespace pc_keys

class KeyboardLayout {
  public:
    KeyboardKind kind() const { return kind_; }
    /// "pc98", "jis" or "us": the setting's word for it.
    std::string_view name() const;

    /// Every key, in key-code order, with its key-top label (UTF-8, for people).
    std::span<const pc98::KeyInfo> allKeys() const { return infos_; }
    std::optional<pc98::KeyInfo> keyInfo(std::uint8_t keyCode) const;
    bool hasKey(std::uint8_t keyCode) const { return keyInfo(keyCode).has_value(); }

    /// Whether the keyboard has a カナ lock (the US keyboard has none).
    bool hasKanaLock() const { return kind_ != KeyboardKind::US; }
    /// False for the shift keys and locks, and on the PC-9801 for STOP and COPY.
    bool entersKeyBuffer(std::uint8_t keyCode) const;

    /// The character code of a key in a table; 00 for a key without a character there.
    std::uint8_t charCodeFor(std::uint8_t keyCode, pc98::KeyTable table) const;
    /// The key-buffer entry a key press makes with this shift status.
    KeyPress keyPressFor(std::uint8_t keyCode, std::uint8_t shiftStatus) const;
    /// The key stroke that types this character with the locks in this state (the rules of
    /// pc98::keyStrokeFor), on this keyboard.
    std::optional<pc98::KeyStroke> keyStrokeFor(std::uint8_t charCode, bool capsLock, bool kanaLock) const;

    KeyboardLayout(KeyboardKind kind, std::span<const key_rows::KeyRow> rows,
                   std::span<const pc98::KeyInfo> infos)
        : kind_(kind), rows_(rows), infos_(infos) {}

  private:
    const key_rows::KeyRow* findRow(std::uint8_t keyCode) const;

    KeyboardKind kind_;
    std::span<const key_rows::KeyRow> rows_;
    std::span<const pc98::KeyInfo> infos_;
};

/// The keyboard of this kind; the tables are constants, alive for the whole run.
const KeyboardLayout& keyboardLayout(KeyboardKind kind);

/// The kind a setting's word names ("pc98", "jis", "us"), or nothing.
std::optional<KeyboardKind> keyboardKindNamed(std::string_view name);

}  // namespace platform
