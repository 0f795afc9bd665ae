/*
 * Checks pc98KeyForScancode, which turns an SDL scancode into a PC-9801 key code or into no
 * result, using a table of pairs, a list of scancodes that must give nothing, and a sweep over the
 * whole scancode range. The sweep also holds the map against the keyboard table behind keyInfo and
 * allKeys, so the two have to agree in both directions. No window is opened and the tests share no
 * state, so they can run in any order.
 */
#include "devices/sdl/sdl_key_map.h"

#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include <set>

#include "platform/pc98_keyboard.h"

using namespace platform;
using namespace platform::pc98;

TEST(SdlKeyMap, GivesEachPhysicalKeyTheCodeOfItsPositionOnA106Keyboard) {
    struct Case {
        SDL_Scancode scancode;
        std::uint8_t key;
    };
    // Position decides, not the US key top: the [ scancode gives the @ key and the ] scancode
    // gives [. Several scancodes may share one key, as GRAVE and INTERNATIONAL3 do for yen, so the
    // map has no unique inverse.
    const Case cases[] = {
        {SDL_SCANCODE_ESCAPE, KEY_ESC},
        {SDL_SCANCODE_1, KEY_1},
        {SDL_SCANCODE_0, KEY_0},
        {SDL_SCANCODE_MINUS, KEY_MINUS},
        {SDL_SCANCODE_EQUALS, KEY_CARET},
        {SDL_SCANCODE_INTERNATIONAL3, KEY_YEN},
        {SDL_SCANCODE_BACKSPACE, KEY_BS},
        {SDL_SCANCODE_TAB, KEY_TAB},
        {SDL_SCANCODE_Q, KEY_Q},
        {SDL_SCANCODE_P, KEY_P},
        {SDL_SCANCODE_LEFTBRACKET, KEY_AT},
        {SDL_SCANCODE_RIGHTBRACKET, KEY_LEFT_BRACKET},
        {SDL_SCANCODE_RETURN, KEY_RETURN},
        {SDL_SCANCODE_KP_ENTER, KEY_RETURN},
        {SDL_SCANCODE_A, KEY_A},
        {SDL_SCANCODE_L, KEY_L},
        {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON},
        {SDL_SCANCODE_APOSTROPHE, KEY_COLON},
        {SDL_SCANCODE_BACKSLASH, KEY_RIGHT_BRACKET},
        {SDL_SCANCODE_NONUSHASH, KEY_RIGHT_BRACKET},
        {SDL_SCANCODE_Z, KEY_Z},
        {SDL_SCANCODE_M, KEY_M},
        {SDL_SCANCODE_COMMA, KEY_COMMA},
        {SDL_SCANCODE_SLASH, KEY_SLASH},
        {SDL_SCANCODE_INTERNATIONAL1, KEY_UNDERSCORE},
        {SDL_SCANCODE_GRAVE, KEY_YEN},
        {SDL_SCANCODE_NONUSBACKSLASH, KEY_UNDERSCORE},
        {SDL_SCANCODE_SPACE, KEY_SPACE},
        {SDL_SCANCODE_INTERNATIONAL4, KEY_XFER},
        {SDL_SCANCODE_INTERNATIONAL5, KEY_NFER},
        {SDL_SCANCODE_PAGEDOWN, KEY_ROLL_UP},
        {SDL_SCANCODE_PAGEUP, KEY_ROLL_DOWN},
        {SDL_SCANCODE_HOME, KEY_HOME_CLR},
        {SDL_SCANCODE_END, KEY_HELP},
        {SDL_SCANCODE_KP_7, KEY_PAD_7},
        {SDL_SCANCODE_KP_0, KEY_PAD_0},
        {SDL_SCANCODE_KP_MULTIPLY, KEY_PAD_ASTERISK},
        {SDL_SCANCODE_F1, KEY_F1},
        {SDL_SCANCODE_F10, KEY_F10},
        {SDL_SCANCODE_F11, KEY_VF1},
        {SDL_SCANCODE_F12, KEY_VF2},
        {SDL_SCANCODE_PAUSE, KEY_STOP},
        {SDL_SCANCODE_PRINTSCREEN, KEY_COPY},
        {SDL_SCANCODE_RSHIFT, KEY_SHIFT},
        {SDL_SCANCODE_CAPSLOCK, KEY_CAPS},
        {SDL_SCANCODE_INTERNATIONAL2, KEY_KANA},
        {SDL_SCANCODE_SCROLLLOCK, KEY_KANA},
        {SDL_SCANCODE_RALT, KEY_GRPH},
        {SDL_SCANCODE_LCTRL, KEY_CTRL},
    };
    for (const Case& c : cases) {
        // The result is compared without being dereferenced, so a scancode that maps to nothing
        // fails as a mismatch.
        EXPECT_EQ(pc98KeyForScancode(c.scancode), c.key) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(SdlKeyMap, KeysWithoutAPc98CounterpartGiveNothing) {
    for (const SDL_Scancode scancode :
         {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI, SDL_SCANCODE_NUMLOCKCLEAR,
          SDL_SCANCODE_MUTE, SDL_SCANCODE_F16, SDL_SCANCODE_LANG1}) {
        EXPECT_FALSE(pc98KeyForScancode(scancode)) << SDL_GetScancodeName(scancode);
    }
}

TEST(SdlKeyMap, EveryPc98KeyIsReachableAndLettersAndDigitsKeepTheirNames) {
    std::set<std::uint8_t> reached;
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        const auto scancode = static_cast<SDL_Scancode>(code);
        if (const auto key = pc98KeyForScancode(scancode)) {
            // Must end the test on failure, because the label check below dereferences keyInfo for
            // the same key.
            ASSERT_TRUE(keyInfo(*key)) << SDL_GetScancodeName(scancode);
            reached.insert(*key);
            // A letter or digit scancode is the PC-9801 key with the same key top.
            const std::string_view name = SDL_GetScancodeName(scancode);
            // Punctuation has one-character names too, but its key top can differ by position, so
            // it is left out. Keypad digits have longer names, such as Keypad 7.
            if (name.size() == 1 &&
                ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
                EXPECT_EQ(keyInfo(*key)->label, name);
            }
        }
    }
    // Duplicates collapse in the set; a key passes if at least one scancode gave it.
    for (const KeyInfo& key : allKeys()) {
        EXPECT_TRUE(reached.contains(key.keyCode)) << key.label;
    }
}
