#include "programs/report/keyboard_layout.h"

#include <array>

namespace report {

namespace {

/// Keys side by side from left to right, one key wide each: count keys with consecutive codes
/// from firstCode, the first at x; a single key (count 1) may be wider.
struct KeyRun {
    std::uint8_t firstCode;
    int count;
    float x;
    float y;
    float width;
};

constexpr KeyRun keys(std::uint8_t firstCode, int count, float x, float y) {
    return KeyRun{firstCode, count, x, y, 1.0F};
}

constexpr KeyRun place(std::uint8_t code, float x, float y, float width = 1.0F) {
    return KeyRun{code, 1, x, y, width};
}

template <std::size_t N>
constexpr std::size_t keyCount(const std::array<KeyRun, N>& runs) {
    std::size_t count = 0;
    for (const KeyRun& run : runs) {
        count += static_cast<std::size_t>(run.count);
    }
    return count;
}

/// Every key of the runs, in their order.
template <std::size_t KEYS, std::size_t N>
constexpr std::array<KeyPlace, KEYS> placesOf(const std::array<KeyRun, N>& runs) {
    std::array<KeyPlace, KEYS> places{};
    std::size_t next = 0;
    for (const KeyRun& run : runs) {
        for (int i = 0; i < run.count; ++i) {
            places[next++] = KeyPlace{static_cast<std::uint8_t>(run.firstCode + i),
                                      run.x + static_cast<float>(i), run.y, run.width};
        }
    }
    return places;
}

// Rows from the top: the function keys (STOP, COPY, f1 … f10, vf1 … vf5); ESC to BS; TAB to
// RETURN; CTRL, CAPS, A to ]; SHIFT, Z to _; カナ, GRPH, NFER, SPACE, XFER. Beside them the
// editing keys (ROLL UP, ROLL DOWN, INS, DEL, the arrows) and the keypad with HOME/CLR and HELP.
constexpr std::array PC98_RUNS{
    place(0x60, 0, 0),           place(0x61, 1, 0),
    keys(0x62, 5, 2.5F, 0),      keys(0x67, 5, 7.75F, 0),
    keys(0x52, 5, 13, 0),        keys(0x00, 14, 0, 1.5F),
    place(0x0E, 14, 1.5F, 1.5F), place(0x0F, 0, 2.5F, 1.5F),
    keys(0x10, 12, 1.5F, 2.5F),  place(0x1C, 13.5F, 2.5F, 1.5F),
    place(0x74, 0, 3.5F),        place(0x71, 1, 3.5F),
    keys(0x1D, 12, 2, 3.5F),     place(0x70, 0, 4.5F, 1.5F),
    keys(0x29, 11, 1.5F, 4.5F),  place(0x72, 0, 5.5F),
    place(0x73, 1, 5.5F),        place(0x51, 2.5F, 5.5F, 1.5F),
    place(0x34, 4, 5.5F, 6),     place(0x35, 10, 5.5F, 1.5F),
    place(0x36, 15.5F, 1.5F),    place(0x37, 16.5F, 1.5F),
    place(0x38, 15.5F, 2.5F),    place(0x39, 16.5F, 2.5F),
    place(0x3A, 15.5F, 3.5F, 2), place(0x3B, 15.5F, 4.5F),
    place(0x3C, 16.5F, 4.5F),    place(0x3D, 15.5F, 5.5F, 2),
    keys(0x3E, 4, 19.5F, 1.5F),  keys(0x42, 4, 19.5F, 2.5F),
    keys(0x46, 4, 19.5F, 3.5F),  keys(0x4A, 4, 19.5F, 4.5F),
    keys(0x4E, 3, 19.5F, 5.5F),
};
constexpr auto PLACES = placesOf<keyCount(PC98_RUNS)>(PC98_RUNS);

// The PC keyboards, rows from the top: Esc and F1 … F12 with Print Screen, Scroll Lock and
// Pause; the digit row; Tab to Enter; 英数 or Caps Lock to the row's end; Shift to ＼ or /; the
// bottom row. Beside them the six editing keys and the arrows, then the keypad.
constexpr std::array PC_COMMON_RUNS{
    place(0x00, 0, 0),
    keys(0x62, 4, 2, 0),
    keys(0x66, 4, 6.5F, 0),
    keys(0x6A, 4, 11, 0),
    keys(0x58, 3, 15.25F, 0),
    // Digits, letters and the keys every PC layout has in the same place.
    keys(0x01, 11, 1, 1.5F),
    place(0x0F, 0, 2.5F, 1.5F),
    keys(0x10, 10, 1.5F, 2.5F),
    keys(0x1D, 10, 1.75F, 3.5F),
    place(0x70, 0, 4.5F, 2.25F),
    keys(0x29, 10, 2.25F, 4.5F),
    place(0x74, 0, 5.5F, 1.25F),
    place(0x5D, 1.25F, 5.5F, 1.25F),
    place(0x73, 2.5F, 5.5F, 1.25F),
    // The editing keys, the arrows and the keypad.
    place(0x38, 15.25F, 1.5F),
    place(0x3E, 16.25F, 1.5F),
    place(0x37, 17.25F, 1.5F),
    place(0x39, 15.25F, 2.5F),
    place(0x57, 16.25F, 2.5F),
    place(0x36, 17.25F, 2.5F),
    place(0x3A, 16.25F, 4.5F),
    place(0x3B, 15.25F, 5.5F),
    place(0x3D, 16.25F, 5.5F),
    place(0x3C, 17.25F, 5.5F),
    place(0x5F, 18.5F, 1.5F),
    place(0x41, 19.5F, 1.5F),
    place(0x45, 20.5F, 1.5F),
    place(0x40, 21.5F, 1.5F),
    keys(0x42, 3, 18.5F, 2.5F),
    place(0x49, 21.5F, 2.5F),
    keys(0x46, 3, 18.5F, 3.5F),
    keys(0x4A, 3, 18.5F, 4.5F),
    place(0x6E, 21.5F, 4.5F),
    place(0x4E, 18.5F, 5.5F, 2),
    place(0x50, 20.5F, 5.5F),
};

constexpr std::array JIS_OWN_RUNS{
    place(0x5B, 0, 1.5F),
    keys(0x0C, 3, 12, 1.5F),
    place(0x1A, 11.5F, 2.5F),
    place(0x1B, 12.5F, 2.5F),
    place(0x1C, 13.5F, 2.5F, 1.5F),
    place(0x5C, 0, 3.5F, 1.75F),
    place(0x27, 11.75F, 3.5F),
    place(0x28, 12.75F, 3.5F),
    place(0x33, 12.25F, 4.5F),
    place(0x51, 3.75F, 5.5F, 1.25F),
    place(0x34, 5, 5.5F, 3.5F),
    place(0x35, 8.5F, 5.5F, 1.25F),
    place(0x72, 9.75F, 5.5F, 1.25F),
    place(0x5E, 11, 5.5F, 1.25F),
};

constexpr std::array US_OWN_RUNS{
    place(0x77, 0, 1.5F),
    place(0x6F, 12, 1.5F),
    place(0x0E, 13, 1.5F, 2),
    place(0x1B, 11.5F, 2.5F),
    place(0x28, 12.5F, 2.5F),
    place(0x75, 13.5F, 2.5F, 1.5F),
    place(0x71, 0, 3.5F, 1.75F),
    place(0x76, 11.75F, 3.5F),
    place(0x1C, 12.75F, 3.5F, 2.25F),
    place(0x34, 3.75F, 5.5F, 6.25F),
    place(0x5E, 10, 5.5F, 1.25F),
};

constexpr auto PC_COMMON = placesOf<keyCount(PC_COMMON_RUNS)>(PC_COMMON_RUNS);
constexpr auto JIS_OWN = placesOf<keyCount(JIS_OWN_RUNS)>(JIS_OWN_RUNS);
constexpr auto US_OWN = placesOf<keyCount(US_OWN_RUNS)>(US_OWN_RUNS);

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
