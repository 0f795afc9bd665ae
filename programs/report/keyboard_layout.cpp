#include "programs/report/keyboard_layout.h"

#include <array>

namespace report {

namespace {

// Rows from the top: the function keys (STOP, COPY, f1 … f10, vf1 … vf5); ESC to BS; TAB to
// RETURN; CTRL, CAPS, A to ]; SHIFT, Z to _; カナ, GRPH, NFER, SPACE, XFER. Beside them the
// editing keys (ROLL UP, ROLL DOWN, INS, DEL, the arrows) and the keypad with HOME/CLR and HELP.
constexpr std::array PLACES{
    KeyPlace{0x60, 0.0F, 0.0F, 1.0F},  KeyPlace{0x61, 1.0F, 0.0F, 1.0F},   KeyPlace{0x62, 2.5F, 0.0F, 1.0F},
    KeyPlace{0x63, 3.5F, 0.0F, 1.0F},  KeyPlace{0x64, 4.5F, 0.0F, 1.0F},   KeyPlace{0x65, 5.5F, 0.0F, 1.0F},
    KeyPlace{0x66, 6.5F, 0.0F, 1.0F},  KeyPlace{0x67, 7.75F, 0.0F, 1.0F},  KeyPlace{0x68, 8.75F, 0.0F, 1.0F},
    KeyPlace{0x69, 9.75F, 0.0F, 1.0F}, KeyPlace{0x6A, 10.75F, 0.0F, 1.0F}, KeyPlace{0x6B, 11.75F, 0.0F, 1.0F},
    KeyPlace{0x52, 13.0F, 0.0F, 1.0F}, KeyPlace{0x53, 14.0F, 0.0F, 1.0F},  KeyPlace{0x54, 15.0F, 0.0F, 1.0F},
    KeyPlace{0x55, 16.0F, 0.0F, 1.0F}, KeyPlace{0x56, 17.0F, 0.0F, 1.0F},  KeyPlace{0x00, 0.0F, 1.5F, 1.0F},
    KeyPlace{0x01, 1.0F, 1.5F, 1.0F},  KeyPlace{0x02, 2.0F, 1.5F, 1.0F},   KeyPlace{0x03, 3.0F, 1.5F, 1.0F},
    KeyPlace{0x04, 4.0F, 1.5F, 1.0F},  KeyPlace{0x05, 5.0F, 1.5F, 1.0F},   KeyPlace{0x06, 6.0F, 1.5F, 1.0F},
    KeyPlace{0x07, 7.0F, 1.5F, 1.0F},  KeyPlace{0x08, 8.0F, 1.5F, 1.0F},   KeyPlace{0x09, 9.0F, 1.5F, 1.0F},
    KeyPlace{0x0A, 10.0F, 1.5F, 1.0F}, KeyPlace{0x0B, 11.0F, 1.5F, 1.0F},  KeyPlace{0x0C, 12.0F, 1.5F, 1.0F},
    KeyPlace{0x0D, 13.0F, 1.5F, 1.0F}, KeyPlace{0x0E, 14.0F, 1.5F, 1.5F},  KeyPlace{0x0F, 0.0F, 2.5F, 1.5F},
    KeyPlace{0x10, 1.5F, 2.5F, 1.0F},  KeyPlace{0x11, 2.5F, 2.5F, 1.0F},   KeyPlace{0x12, 3.5F, 2.5F, 1.0F},
    KeyPlace{0x13, 4.5F, 2.5F, 1.0F},  KeyPlace{0x14, 5.5F, 2.5F, 1.0F},   KeyPlace{0x15, 6.5F, 2.5F, 1.0F},
    KeyPlace{0x16, 7.5F, 2.5F, 1.0F},  KeyPlace{0x17, 8.5F, 2.5F, 1.0F},   KeyPlace{0x18, 9.5F, 2.5F, 1.0F},
    KeyPlace{0x19, 10.5F, 2.5F, 1.0F}, KeyPlace{0x1A, 11.5F, 2.5F, 1.0F},  KeyPlace{0x1B, 12.5F, 2.5F, 1.0F},
    KeyPlace{0x1C, 13.5F, 2.5F, 1.5F}, KeyPlace{0x74, 0.0F, 3.5F, 1.0F},   KeyPlace{0x71, 1.0F, 3.5F, 1.0F},
    KeyPlace{0x1D, 2.0F, 3.5F, 1.0F},  KeyPlace{0x1E, 3.0F, 3.5F, 1.0F},   KeyPlace{0x1F, 4.0F, 3.5F, 1.0F},
    KeyPlace{0x20, 5.0F, 3.5F, 1.0F},  KeyPlace{0x21, 6.0F, 3.5F, 1.0F},   KeyPlace{0x22, 7.0F, 3.5F, 1.0F},
    KeyPlace{0x23, 8.0F, 3.5F, 1.0F},  KeyPlace{0x24, 9.0F, 3.5F, 1.0F},   KeyPlace{0x25, 10.0F, 3.5F, 1.0F},
    KeyPlace{0x26, 11.0F, 3.5F, 1.0F}, KeyPlace{0x27, 12.0F, 3.5F, 1.0F},  KeyPlace{0x28, 13.0F, 3.5F, 1.0F},
    KeyPlace{0x70, 0.0F, 4.5F, 1.5F},  KeyPlace{0x29, 1.5F, 4.5F, 1.0F},   KeyPlace{0x2A, 2.5F, 4.5F, 1.0F},
    KeyPlace{0x2B, 3.5F, 4.5F, 1.0F},  KeyPlace{0x2C, 4.5F, 4.5F, 1.0F},   KeyPlace{0x2D, 5.5F, 4.5F, 1.0F},
    KeyPlace{0x2E, 6.5F, 4.5F, 1.0F},  KeyPlace{0x2F, 7.5F, 4.5F, 1.0F},   KeyPlace{0x30, 8.5F, 4.5F, 1.0F},
    KeyPlace{0x31, 9.5F, 4.5F, 1.0F},  KeyPlace{0x32, 10.5F, 4.5F, 1.0F},  KeyPlace{0x33, 11.5F, 4.5F, 1.0F},
    KeyPlace{0x72, 0.0F, 5.5F, 1.0F},  KeyPlace{0x73, 1.0F, 5.5F, 1.0F},   KeyPlace{0x51, 2.5F, 5.5F, 1.5F},
    KeyPlace{0x34, 4.0F, 5.5F, 6.0F},  KeyPlace{0x35, 10.0F, 5.5F, 1.5F},  KeyPlace{0x36, 15.5F, 1.5F, 1.0F},
    KeyPlace{0x37, 16.5F, 1.5F, 1.0F}, KeyPlace{0x38, 15.5F, 2.5F, 1.0F},  KeyPlace{0x39, 16.5F, 2.5F, 1.0F},
    KeyPlace{0x3A, 15.5F, 3.5F, 2.0F}, KeyPlace{0x3B, 15.5F, 4.5F, 1.0F},  KeyPlace{0x3C, 16.5F, 4.5F, 1.0F},
    KeyPlace{0x3D, 15.5F, 5.5F, 2.0F}, KeyPlace{0x3E, 19.5F, 1.5F, 1.0F},  KeyPlace{0x3F, 20.5F, 1.5F, 1.0F},
    KeyPlace{0x40, 21.5F, 1.5F, 1.0F}, KeyPlace{0x41, 22.5F, 1.5F, 1.0F},  KeyPlace{0x42, 19.5F, 2.5F, 1.0F},
    KeyPlace{0x43, 20.5F, 2.5F, 1.0F}, KeyPlace{0x44, 21.5F, 2.5F, 1.0F},  KeyPlace{0x45, 22.5F, 2.5F, 1.0F},
    KeyPlace{0x46, 19.5F, 3.5F, 1.0F}, KeyPlace{0x47, 20.5F, 3.5F, 1.0F},  KeyPlace{0x48, 21.5F, 3.5F, 1.0F},
    KeyPlace{0x49, 22.5F, 3.5F, 1.0F}, KeyPlace{0x4A, 19.5F, 4.5F, 1.0F},  KeyPlace{0x4B, 20.5F, 4.5F, 1.0F},
    KeyPlace{0x4C, 21.5F, 4.5F, 1.0F}, KeyPlace{0x4D, 22.5F, 4.5F, 1.0F},  KeyPlace{0x4E, 19.5F, 5.5F, 1.0F},
    KeyPlace{0x4F, 20.5F, 5.5F, 1.0F}, KeyPlace{0x50, 21.5F, 5.5F, 1.0F},
};

// The PC keyboards, rows from the top: Esc and F1 … F12 with Print Screen, Scroll Lock and
// Pause; the digit row; Tab to Enter; 英数 or Caps Lock to the row's end; Shift to ＼ or /; the
// bottom row. Beside them the six editing keys and the arrows, then the keypad.
constexpr KeyPlace row(std::uint8_t code, float x, float y, float width = 1.0F) {
    return KeyPlace{code, x, y, width};
}

constexpr std::array PC_COMMON{
    row(0x00, 0, 0),
    row(0x62, 2, 0),
    row(0x63, 3, 0),
    row(0x64, 4, 0),
    row(0x65, 5, 0),
    row(0x66, 6.5F, 0),
    row(0x67, 7.5F, 0),
    row(0x68, 8.5F, 0),
    row(0x69, 9.5F, 0),
    row(0x6A, 11, 0),
    row(0x6B, 12, 0),
    row(0x6C, 13, 0),
    row(0x6D, 14, 0),
    row(0x58, 15.25F, 0),
    row(0x59, 16.25F, 0),
    row(0x5A, 17.25F, 0),
    // Digits, letters and the keys every PC layout has in the same place.
    row(0x01, 1, 1.5F),
    row(0x02, 2, 1.5F),
    row(0x03, 3, 1.5F),
    row(0x04, 4, 1.5F),
    row(0x05, 5, 1.5F),
    row(0x06, 6, 1.5F),
    row(0x07, 7, 1.5F),
    row(0x08, 8, 1.5F),
    row(0x09, 9, 1.5F),
    row(0x0A, 10, 1.5F),
    row(0x0B, 11, 1.5F),
    row(0x0F, 0, 2.5F, 1.5F),
    row(0x10, 1.5F, 2.5F),
    row(0x11, 2.5F, 2.5F),
    row(0x12, 3.5F, 2.5F),
    row(0x13, 4.5F, 2.5F),
    row(0x14, 5.5F, 2.5F),
    row(0x15, 6.5F, 2.5F),
    row(0x16, 7.5F, 2.5F),
    row(0x17, 8.5F, 2.5F),
    row(0x18, 9.5F, 2.5F),
    row(0x19, 10.5F, 2.5F),
    row(0x1D, 1.75F, 3.5F),
    row(0x1E, 2.75F, 3.5F),
    row(0x1F, 3.75F, 3.5F),
    row(0x20, 4.75F, 3.5F),
    row(0x21, 5.75F, 3.5F),
    row(0x22, 6.75F, 3.5F),
    row(0x23, 7.75F, 3.5F),
    row(0x24, 8.75F, 3.5F),
    row(0x25, 9.75F, 3.5F),
    row(0x26, 10.75F, 3.5F),
    row(0x70, 0, 4.5F, 2.25F),
    row(0x29, 2.25F, 4.5F),
    row(0x2A, 3.25F, 4.5F),
    row(0x2B, 4.25F, 4.5F),
    row(0x2C, 5.25F, 4.5F),
    row(0x2D, 6.25F, 4.5F),
    row(0x2E, 7.25F, 4.5F),
    row(0x2F, 8.25F, 4.5F),
    row(0x30, 9.25F, 4.5F),
    row(0x31, 10.25F, 4.5F),
    row(0x32, 11.25F, 4.5F),
    row(0x74, 0, 5.5F, 1.25F),
    row(0x5D, 1.25F, 5.5F, 1.25F),
    row(0x73, 2.5F, 5.5F, 1.25F),
    // The editing keys, the arrows and the keypad.
    row(0x38, 15.25F, 1.5F),
    row(0x3E, 16.25F, 1.5F),
    row(0x37, 17.25F, 1.5F),
    row(0x39, 15.25F, 2.5F),
    row(0x57, 16.25F, 2.5F),
    row(0x36, 17.25F, 2.5F),
    row(0x3A, 16.25F, 4.5F),
    row(0x3B, 15.25F, 5.5F),
    row(0x3D, 16.25F, 5.5F),
    row(0x3C, 17.25F, 5.5F),
    row(0x5F, 18.5F, 1.5F),
    row(0x41, 19.5F, 1.5F),
    row(0x45, 20.5F, 1.5F),
    row(0x40, 21.5F, 1.5F),
    row(0x42, 18.5F, 2.5F),
    row(0x43, 19.5F, 2.5F),
    row(0x44, 20.5F, 2.5F),
    row(0x49, 21.5F, 2.5F),
    row(0x46, 18.5F, 3.5F),
    row(0x47, 19.5F, 3.5F),
    row(0x48, 20.5F, 3.5F),
    row(0x4A, 18.5F, 4.5F),
    row(0x4B, 19.5F, 4.5F),
    row(0x4C, 20.5F, 4.5F),
    row(0x6E, 21.5F, 4.5F),
    row(0x4E, 18.5F, 5.5F, 2.0F),
    row(0x50, 20.5F, 5.5F),
};

constexpr std::array JIS_OWN{
    row(0x5B, 0, 1.5F),           row(0x0C, 12, 1.5F),          row(0x0D, 13, 1.5F),
    row(0x0E, 14, 1.5F),          row(0x1A, 11.5F, 2.5F),       row(0x1B, 12.5F, 2.5F),
    row(0x1C, 13.5F, 2.5F, 1.5F), row(0x5C, 0, 3.5F, 1.75F),    row(0x27, 11.75F, 3.5F),
    row(0x28, 12.75F, 3.5F),      row(0x33, 12.25F, 4.5F),      row(0x51, 3.75F, 5.5F, 1.25F),
    row(0x34, 5, 5.5F, 3.5F),     row(0x35, 8.5F, 5.5F, 1.25F), row(0x72, 9.75F, 5.5F, 1.25F),
    row(0x5E, 11, 5.5F, 1.25F),
};

constexpr std::array US_OWN{
    row(0x77, 0, 1.5F),
    row(0x6F, 12, 1.5F),
    row(0x0E, 13, 1.5F, 2.0F),
    row(0x1B, 11.5F, 2.5F),
    row(0x28, 12.5F, 2.5F),
    row(0x75, 13.5F, 2.5F, 1.5F),
    row(0x71, 0, 3.5F, 1.75F),
    row(0x76, 11.75F, 3.5F),
    row(0x1C, 12.75F, 3.5F, 2.25F),
    row(0x34, 3.75F, 5.5F, 6.25F),
    row(0x5E, 10, 5.5F, 1.25F),
};

template <std::size_t A, std::size_t B>
constexpr std::array<KeyPlace, A + B> joined(const std::array<KeyPlace, A>& a,
                                             const std::array<KeyPlace, B>& b) {
    std::array<KeyPlace, A + B> all{};
    for (std::size_t i = 0; i < A; ++i) {
        all[i] = a[i];
    }
    for (std::size_t i = 0; i < B; ++i) {
        all[A + i] = b[i];
    }
    return all;
}

constexpr auto JIS_PLACES = joined(PC_COMMON, JIS_OWN);
constexpr auto US_PLACES = joined(PC_COMMON, US_OWN);

}  // namespace

std::span<const KeyPlace> pc98KeyPlaces() {
    return PLACES;
}

std::span<const KeyPlace> keyPlaces(platform::KeyboardKind keyboard) {
    switch (keyboard) {
        case platform::KeyboardKind::PC98:
            return PLACES;
        case platform::KeyboardKind::JIS:
            return JIS_PLACES;
        case platform::KeyboardKind::US:
            return US_PLACES;
    }
    return PLACES;
}

}  // namespace report
