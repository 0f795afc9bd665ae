/*
 * Holds one fixed table that gives each key code a place on a flat drawing of the keyboard, and
 * hands it out as a read-only view. Nothing is computed at run time: a drawing walks the entries
 * and scales x, y and width by its own key size. The entries follow the picture rather than the
 * codes, so code 0x60 comes first and code 0x00 only at index 17. A key has to be found by its
 * keyCode, never by using the code as an index. Places and the size constants in the header depend
 * on each other and must change together.
 */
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

}  // namespace

// The outermost entries set the keyboard size: the rightmost keypad keys start at 22.5 and are 1
// wide, which gives KEYBOARD_WIDTH 23.5, and the bottom row starts at 5.5 and is 1 high, which
// gives KEYBOARD_HEIGHT 6.5. A key added beyond these edges needs larger constants, or a drawing
// sized by them cuts it off. Within a row, x plus width must not pass the x of the next key: 0x34
// starts at 4 with width 6, so 0x35 starts at 10.
std::span<const KeyPlace> pc98KeyPlaces() {
    // The span points straight into the table, which has static storage, so it stays valid for the
    // whole run and costs no copy. Callers neither own nor free anything, and the const element
    // type keeps them from changing a place.
    return PLACES;
}

}  // namespace report
