// Chords on the real SDL key buffer under SDL's dummy video driver: the shift keys are let go
// before the program takes the key, as when a learner's short Shift+ESC arrives while a sound
// plays. The key read must still be the chord that was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "app/key_announcer.h"
#include "app/key_name_table.h"
#include "devices/sdl/sdl_key_buffer.h"
#include "devices/sdl/sdl_window.h"
#include "keyboard/read_key.h"
#include "platform/pc98_keyboard.h"
#include "tests/sdl/sdl_keyboard_fixture.h"

using namespace platform;

namespace {

using sdl_test::pushKey;

class SdlChordTest : public sdl_test::SdlKeyboardTest {};

}  // namespace

TEST_F(SdlChordTest, ShiftLetGoBeforeTheKeyIsReadStaysWithTheKey) {
    struct Case {
        const char* what;
        SDL_Scancode modifier;
        SDL_Scancode key;
        std::uint8_t scanCode;
        std::uint8_t charCode;
        std::uint8_t modifiers;
    };
    const Case cases[] = {
        {"Shift+ESC", SDL_SCANCODE_LSHIFT, SDL_SCANCODE_ESCAPE, pc98::KEY_ESC, 0x1B,
         MOD_SHIFT_1 | MOD_SHIFT_2},
        {"Shift+A", SDL_SCANCODE_RSHIFT, SDL_SCANCODE_A, pc98::KEY_A, 'A', MOD_SHIFT_1 | MOD_SHIFT_2},
        {"Ctrl+A", SDL_SCANCODE_LCTRL, SDL_SCANCODE_A, pc98::KEY_A, 0x01, MOD_CTRL},
        {"Grph+f1", SDL_SCANCODE_LALT, SDL_SCANCODE_F1, pc98::KEY_F1, 0x00, MOD_GRPH},
        {"Shift+f1", SDL_SCANCODE_LSHIFT, SDL_SCANCODE_F1, pc98::KEY_SHIFT_F1, 0x00,
         MOD_SHIFT_1 | MOD_SHIFT_2},
    };
    for (const Case& c : cases) {
        // The whole chord, key released last or first, is over before the program looks.
        pushKey(c.modifier, true);
        pushKey(c.key, true);
        pushKey(c.modifier, false);
        pushKey(c.key, false);
        ASSERT_TRUE(keys->hasKey()) << c.what;
        EXPECT_EQ(keys->shiftStatus(), 0) << c.what << ": the shift key is up by now";
        const KeyDataObj key = readKey(*keys);
        EXPECT_EQ(key.scanCode, c.scanCode) << c.what;
        EXPECT_EQ(key.charCode, c.charCode) << c.what;
        EXPECT_EQ(key.modifiers, c.modifiers) << c.what;
    }
}

TEST_F(SdlChordTest, EachKeyOfABacklogKeepsItsOwnChord) {
    // ESC, then Shift+ESC made and let go, then Shift held down for a third key: three keys
    // waiting, read only now.
    pushKey(SDL_SCANCODE_ESCAPE, true);
    pushKey(SDL_SCANCODE_ESCAPE, false);
    pushKey(SDL_SCANCODE_LSHIFT, true);
    pushKey(SDL_SCANCODE_ESCAPE, true);
    pushKey(SDL_SCANCODE_ESCAPE, false);
    pushKey(SDL_SCANCODE_LSHIFT, false);
    pushKey(SDL_SCANCODE_B, true);
    pushKey(SDL_SCANCODE_LSHIFT, true);  // Shift goes down after B: not part of B
    EXPECT_EQ(readKey(*keys).modifiers, 0);
    EXPECT_EQ(readKey(*keys).modifiers, MOD_SHIFT_1 | MOD_SHIFT_2);
    const KeyDataObj b = readKey(*keys);
    EXPECT_EQ(b.charCode, 'b');
    EXPECT_EQ(b.modifiers, 0);
    EXPECT_EQ(keys->shiftStatus(), SHIFT_STATUS_SHIFT);
}

namespace {

/// Draws nothing: the announcement's panels are not what these tests look at.
class NoPanels final : public KeyView {
  public:
    void showKeyPanel(std::string_view, bool) override {}
    void showModifierPanel(ModifierPanel) override {}
    void hideKeyPanels() override {}
};

}  // namespace

TEST_F(SdlChordTest, ShiftEscLetGoDuringASoundStillStopsTheChallenge) {
    KeyNameTable names;
    names.keyNames[0].scanCode = pc98::KEY_ESC;
    std::copy(ESCAPE_KEY_NAME.begin(), ESCAPE_KEY_NAME.end(), names.keyNames[0].name.begin());
    names.keyNameCount = 1;
    NoPanels panels;
    KeyAnnouncer announcer(*keys, panels, names);
    announcer.announceMode = AnnounceMode::MODE_CHALLENGE;

    // Shift+ESC and Ctrl+Alt+Space, each made and let go while the program was busy elsewhere,
    // then ESC alone.
    pushKey(SDL_SCANCODE_LSHIFT, true);
    pushKey(SDL_SCANCODE_ESCAPE, true);
    pushKey(SDL_SCANCODE_LSHIFT, false);
    pushKey(SDL_SCANCODE_ESCAPE, false);
    pushKey(SDL_SCANCODE_LCTRL, true);
    pushKey(SDL_SCANCODE_LALT, true);
    pushKey(SDL_SCANCODE_SPACE, true);
    pushKey(SDL_SCANCODE_LALT, false);
    pushKey(SDL_SCANCODE_LCTRL, false);
    pushKey(SDL_SCANCODE_SPACE, false);
    pushKey(SDL_SCANCODE_ESCAPE, true);
    pushKey(SDL_SCANCODE_ESCAPE, false);
    const std::string_view expected = ESCAPE_KEY_NAME;
    EXPECT_EQ(announcer.announceKey(expected), ANNOUNCE_ABORT);
    EXPECT_EQ(announcer.announceKey(expected), ANNOUNCE_REPEAT);
    EXPECT_EQ(announcer.announceKey(expected), ANNOUNCE_RIGHT);
}
