/*
 * Plays a numbered sound effect on the shared beeper: a short tune text, followed for some numbers
 * by falling tones worked out in a loop. playEffect finds the row in a constant table, plays its
 * tune and then runs its sweep. That order is needed because sweep lengths are in tempo units and
 * the tune sets the tempo, which also stays in force afterwards.
 */
#include "sound/effects.h"

#include <array>
#include <string_view>

#include "sound/beep_base.h"

namespace {

enum class Sweep { None, Long, ShortStep600, ShortStep1000 };

struct Effect {
    std::string_view tune;  // empty: the effect is silent
    Sweep sweep;
};

// The position in the table is the effect number, so the silent rows must stay to keep later ones
// in place. Row 0 sounds about 560, 705 and 839 Hz, each for 4 units of 10 ms.
constexpr std::array<Effect, 41> EFFECTS{{
    {"T(10)C3(4)E3(4)G3(4)", Sweep::None},  // 0
    {"T(50)C0(2)", Sweep::None},            // 1
    {"T(5)C0(1)", Sweep::Long},             // 2
    {"T(10)G2(2)R(2)G2(4)", Sweep::None},   // 3
    {"T(20)D0(1)R(1)C0(1)", Sweep::None},   // 4
    {"T(20)F0(1)R(1)E0(1)", Sweep::None},   // 5
    {"T(6)C0(1)", Sweep::ShortStep600},     // 6
    {"T(20)B3(2)", Sweep::None},            // 7
    {"T(60)C0(4)", Sweep::None},            // 8: a wrong key
    {"T(20)D3(1)R(1)B3(2)", Sweep::None},   // 9
    {"T(5)F3(1)R(1)F3(1)", Sweep::None},    // 10
    {"T(20)F3(2)R(1)F0(4)", Sweep::None},   // 11
    {"T(60)C0(2)", Sweep::ShortStep1000},   // 12
    {"T(20)A3(2)", Sweep::None},            // 13
    {"T(20)A3(1)G3(1)", Sweep::None},       // 14
    {"T(5)A1(1)", Sweep::None},             // 15
    {"T(50)A1(1)C2(1)B1(1)", Sweep::None},  // 16
    {"", Sweep::None},                      // 17
    {"", Sweep::None},                      // 18
    {"T(1)E1(1)", Sweep::None},             // 19: a right key
    {"T(50)E1(1)G1(1)", Sweep::None},       // 20
    {"T(50)E1(1)C0(1)", Sweep::None},       // 21
    {"T(10)F3(1)", Sweep::None},            // 22
    {"T(5)F3(1)C3(1)", Sweep::None},        // 23
    {"T(10)E3(1)G3(1)B3(1)", Sweep::None},  // 24
    {"T(50)E1(1)A1(1)", Sweep::None},       // 25
    {"T(50)E1(2)", Sweep::None},            // 26
    {"T(10)D1(1)", Sweep::None},            // 27
    {"T(20)D1(1)F2(1)", Sweep::None},       // 28
    {"T(3)E1(1)", Sweep::ShortStep600},     // 29
    {"T(30)E1(1)G3(1)", Sweep::None},       // 30
    {"T(2)B2(1)", Sweep::ShortStep600},     // 31
    {"T(10)E3(1)", Sweep::None},            // 32
    {"T(30)E1(1)C0(1)", Sweep::None},       // 33
    {"T(30)E3(1)", Sweep::None},            // 34
    {"T(30)E3(1)", Sweep::None},            // 35
    {"T(30)E3(1)G3(1)C4(1)", Sweep::None},  // 36
    {"T(30)C2(1)C1(2)", Sweep::None},       // 37
    {"T(30)D2(2)", Sweep::None},            // 38
    {"T(10)B3(1)", Sweep::None},            // 39
    {"T(10)A2(1)", Sweep::None},            // 40
}};

/// Falling from 20000 in steps of 8000: s div 15 Hz for s div 2500 units.
void longSweep(beep_base& player) {
    // Three tones, with both divisions rounding down: 1333 Hz for 8 units, 800 Hz for 4 and 266 Hz
    // for 1. At effect 2's tempo of 5 they last 40, 20 and 5 ms.
    for (int s = 20000; s > 100; s -= 8000) {
        player.tone(static_cast<std::uint16_t>(s / 15), static_cast<std::int16_t>(s / 2500));
    }
}

/// Falling from 2000 Hz in steps of stepHz, one unit each at the tempo the tune has just set.
void shortSweep(beep_base& player, int stepHz) {
    // A step of 600 gives 2000, 1400, 800 and 200 Hz; a step of 1000 gives 2000 and 1000 Hz.
    for (int s = 2000; s > 100; s -= stepHz) {
        player.tone(static_cast<std::uint16_t>(s), 1);
    }
}

}  // namespace

void playEffect(std::int16_t number) {
    if (beeper == nullptr || beeper->enabled == 0) {
        return;
    }
    // Compared unsigned: a negative number is a large one and, like 41 and above, plays nothing.
    const auto index = static_cast<std::uint16_t>(number);
    // Must come before the table access, which does not check its index; −1 arrives here as 65535.
    if (index >= EFFECTS.size()) {
        return;
    }
    const Effect& effect = EFFECTS[index];
    // Leaves before the switch, so a row without a tune would not play a sweep either.
    if (effect.tune.empty()) {
        return;
    }
    // Blocks until the tune has ended, so the sweep's tones follow it.
    beeper->play(effect.tune);
    switch (effect.sweep) {
        case Sweep::None:
            break;
        case Sweep::Long:
            longSweep(*beeper);
            break;
        case Sweep::ShortStep600:
            shortSweep(*beeper, 600);
            break;
        case Sweep::ShortStep1000:
            shortSweep(*beeper, 1000);
            break;
    }
}
