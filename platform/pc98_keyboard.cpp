/*
 * Merges the PC-9801's own key rows with the shared kana rows into one compile-time table, and
 * works out which character table and which key code a shift status selects. The character and key
 * lookups are passed on to the PC98 KeyboardLayout, while tableFor, reportedKeyCode and
 * physicalKeyCode compute from their arguments alone. No mutable state is kept, so the functions
 * here can be called in any order.
 */
#include "platform/pc98_keyboard.h"

#include <algorithm>
#include <array>

#include "platform/jis_kana_key_rows.h"
#include "platform/key_rows.h"
#include "platform/keyboard_layout.h"

namespace platform::key_rows {
namespace {

using namespace pc98;

// clang-format off
/// The PC-9801 keyboard's own keys.
constexpr std::array OWN_ROWS = {
    plain(KEY_ESC, "ESC", 0x1B, true),
    row(KEY_0, "0", '0', '0', kana("ﾜ"), kana("ｦ")),
    row(KEY_CARET, "^", '^', '`', kana("ﾍ"), SAME, 0x1E),
    plain(KEY_BS, "BS", 0x08, true),
    plain(KEY_TAB, "TAB", 0x09, true),
    row(KEY_AT, "@", '@', '~', kana("ﾞ"), SAME, 0x00),
    plain(KEY_RETURN, "RETURN", 0x0D, true),
    row(KEY_UNDERSCORE, "_", NONE, '_', kana("ﾛ"), SAME, 0x1F),
    plain(KEY_SPACE, "SPACE", 0x20, true),
    silent(KEY_XFER, "XFER"),
    silent(KEY_ROLL_UP, "ROLL UP"),
    silent(KEY_ROLL_DOWN, "ROLL DOWN"),
    silent(KEY_INS, "INS"),
    silent(KEY_DEL, "DEL"),
    silent(KEY_UP, "↑"),
    silent(KEY_LEFT, "←"),
    silent(KEY_RIGHT, "→"),
    silent(KEY_DOWN, "↓"),
    silent(KEY_HOME_CLR, "HOME/CLR"),
    silent(KEY_HELP, "HELP"),
    plain(KEY_PAD_MINUS, "テンキー -", '-', false),
    plain(KEY_PAD_SLASH, "テンキー /", '/', false),
    plain(KEY_PAD_7, "テンキー 7", '7', false),
    plain(KEY_PAD_8, "テンキー 8", '8', false),
    plain(KEY_PAD_9, "テンキー 9", '9', false),
    plain(KEY_PAD_ASTERISK, "テンキー *", '*', false),
    plain(KEY_PAD_4, "テンキー 4", '4', false),
    plain(KEY_PAD_5, "テンキー 5", '5', false),
    plain(KEY_PAD_6, "テンキー 6", '6', false),
    plain(KEY_PAD_PLUS, "テンキー +", '+', false),
    plain(KEY_PAD_1, "テンキー 1", '1', false),
    plain(KEY_PAD_2, "テンキー 2", '2', false),
    plain(KEY_PAD_3, "テンキー 3", '3', false),
    plain(KEY_PAD_EQUALS, "テンキー =", '=', false),
    plain(KEY_PAD_0, "テンキー 0", '0', false),
    plain(KEY_PAD_COMMA, "テンキー ,", ',', false),
    plain(KEY_PAD_PERIOD, "テンキー .", '.', false),
    silent(KEY_NFER, "NFER"),
    silent(KEY_VF1, "vf1"),
    silent(KEY_VF2, "vf2"),
    silent(KEY_VF3, "vf3"),
    silent(KEY_VF4, "vf4"),
    silent(KEY_VF5, "vf5"),
    silent(KEY_STOP, "STOP"),
    silent(KEY_COPY, "COPY"),
    silent(0x62, "f1"),
    silent(0x63, "f2"),
    silent(0x64, "f3"),
    silent(0x65, "f4"),
    silent(0x66, "f5"),
    silent(0x67, "f6"),
    silent(0x68, "f7"),
    silent(0x69, "f8"),
    silent(0x6A, "f9"),
    silent(0x6B, "f10"),
    silent(KEY_SHIFT, "SHIFT"),
    silent(KEY_CAPS, "CAPS"),
    silent(KEY_KANA, "カナ"),
    silent(KEY_GRPH, "GRPH"),
    silent(KEY_CTRL, "CTRL"),
};
// clang-format on

constexpr auto KEY_ROWS = inKeyCodeOrder(OWN_ROWS, JIS_KANA_KEY_ROWS);
// adjacent_find compares neighbours only, so this relies on the rows being sorted by key code: a
// key listed in both sources then lands side by side and stops the build.
static_assert(std::ranges::adjacent_find(KEY_ROWS, {}, &KeyRow::keyCode) == KEY_ROWS.end(),
              "one row per key");

}  // namespace

// The span stays valid for the whole run, because KEY_ROWS has static storage.
std::span<const KeyRow> pc98Rows() {
    return KEY_ROWS;
}

}  // namespace platform::key_rows

namespace platform::pc98 {
namespace {

// The free functions below reach the tables through this one layout, so their answers cannot
// differ from those of the PC98 KeyboardLayout itself.
const KeyboardLayout& layout() {
    return keyboardLayout(KeyboardKind::PC98);
}

}  // namespace

std::span<const KeyInfo> allKeys() {
    return layout().allKeys();
}

std::optional<KeyInfo> keyInfo(std::uint8_t keyCode) {
    return layout().keyInfo(keyCode);
}

// The order of the tests is the priority between the shift keys. With カナ, CAPS and SHIFT all set
// the カナ test returns first, giving KANA_SHIFT; adding CTRL gives CTRL, and SHIFT no longer
// matters.
KeyTable tableFor(std::uint8_t shiftStatus) {
    const bool shift = (shiftStatus & SHIFT_STATUS_SHIFT) != 0;
    if ((shiftStatus & SHIFT_STATUS_CTRL) != 0) {
        return KeyTable::CTRL;
    }
    if ((shiftStatus & SHIFT_STATUS_GRPH) != 0) {
        return KeyTable::GRPH;
    }
    if ((shiftStatus & SHIFT_STATUS_KANA) != 0) {
        return shift ? KeyTable::KANA_SHIFT : KeyTable::KANA;
    }
    if ((shiftStatus & SHIFT_STATUS_CAPS) != 0) {
        return shift ? KeyTable::SHIFT_CAPS : KeyTable::CAPS;
    }
    return shift ? KeyTable::SHIFT : KeyTable::NORMAL;
}

std::uint8_t charCodeFor(std::uint8_t keyCode, KeyTable table) {
    return layout().charCodeFor(keyCode, table);
}

std::uint8_t reportedKeyCode(std::uint8_t keyCode, std::uint8_t shiftStatus) {
    const bool ctrl = (shiftStatus & SHIFT_STATUS_CTRL) != 0;
    const bool shift = (shiftStatus & SHIFT_STATUS_SHIFT) != 0;
    if (keyCode >= KEY_F1 && keyCode <= KEY_F10) {
        // The shifted codes run in the same order as f1–f10, so the distance from f1 carries over:
        // f3 is 64h, offset 2, and reports 94h with CTRL or 84h with SHIFT.
        const int offset = keyCode - KEY_F1;
        if (ctrl) {
            return static_cast<std::uint8_t>(KEY_CTRL_F1 + offset);
        }
        if (shift) {
            return static_cast<std::uint8_t>(KEY_SHIFT_F1 + offset);
        }
        return keyCode;
    }
    if (keyCode == KEY_XFER) {
        return ctrl ? KEY_CTRL_XFER : shift ? KEY_SHIFT_XFER : keyCode;
    }
    if (keyCode == KEY_NFER) {
        return ctrl ? KEY_CTRL_NFER : shift ? KEY_SHIFT_NFER : keyCode;
    }
    // HOME/CLR has a second code for SHIFT only. With CTRL held, even together with SHIFT, it
    // keeps its own 3Eh.
    if (keyCode == KEY_HOME_CLR && shift && !ctrl) {
        return KEY_SHIFT_HOME_CLR;
    }
    return keyCode;
}

// Undoes reportedKeyCode. The SHIFT and CTRL codes of a key give the same result, so which of them
// was held is lost here and must come from the shift status. A code that is already a key's own
// comes back unchanged, so applying this twice does no harm.
std::uint8_t physicalKeyCode(std::uint8_t reportedCode) {
    const auto functionKeyAt = [](std::uint8_t first, std::uint8_t code) -> std::optional<std::uint8_t> {
        // KEY_F10 - KEY_F1 is 9, so the range covers ten codes with both ends included: for SHIFT,
        // 8Bh is 9 past 82h and gives 62h + 9 = 6Bh, f10. The SHIFT and CTRL ranges do not
        // overlap, so the order of the two calls below is free.
        if (code >= first && code <= first + (KEY_F10 - KEY_F1)) {
            return static_cast<std::uint8_t>(KEY_F1 + (code - first));
        }
        return std::nullopt;
    };
    if (const auto key = functionKeyAt(KEY_SHIFT_F1, reportedCode)) {
        return *key;
    }
    if (const auto key = functionKeyAt(KEY_CTRL_F1, reportedCode)) {
        return *key;
    }
    switch (reportedCode) {
        case KEY_SHIFT_XFER:
        case KEY_CTRL_XFER:
            return KEY_XFER;
        case KEY_SHIFT_NFER:
        case KEY_CTRL_NFER:
            return KEY_NFER;
        case KEY_SHIFT_HOME_CLR:
            return KEY_HOME_CLR;
        default:
            return reportedCode;
    }
}

KeyPress keyPressFor(std::uint8_t keyCode, std::uint8_t shiftStatus) {
    return layout().keyPressFor(keyCode, shiftStatus);
}

// Only the locks are passed in, since they are already set when the learner types; SHIFT and CTRL
// are part of the answer.
std::optional<KeyStroke> keyStrokeFor(std::uint8_t charCode, bool capsLock, bool kanaLock) {
    return layout().keyStrokeFor(charCode, capsLock, kanaLock);
}

}  // namespace platform::pc98
