// Words typed in kana input from the physical keys, as the window gets them: each key of the
// Japanese 106/109 keyboard, through the real SDL key buffer of that keyboard, types the kana its
// key top prints into a word (ﾞ and ﾟ keys of their own, っ with Shift); the same keys on the US
// keyboard switch no カナ lock and type only romaji.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/kana_keys.h"
#include "keyboard/keyboard_profile.h"
#include "keyboard/read_key.h"
#include "reading/romaji_table.h"
#include "tests/sdl/sdl_keyboard_fixture.h"

namespace {

using platform::KeyboardKind;

struct Press {
    SDL_Scancode scancode;
    bool shift = false;
};

class WordKeys : public sdl_test::SdlKeyboardTest {
  protected:
    void tap(Press press) {
        if (press.shift) {
            sdl_test::pushKey(SDL_SCANCODE_LSHIFT, true);
        }
        sdl_test::pushKey(press.scancode, true);
        sdl_test::pushKey(press.scancode, false);
        if (press.shift) {
            sdl_test::pushKey(SDL_SCANCODE_LSHIFT, false);
        }
    }

    /// Types the presses into a word on this keyboard; how many the word took.
    int typeWord(const keyboard::KeyboardProfile& profile, reading::KanaTyping& typing,
                 const std::vector<Press>& presses) {
        int accepted = 0;
        for (const Press& press : presses) {
            tap(press);
            if (!keys->hasKey()) {
                ADD_FAILURE() << SDL_GetScancodeName(press.scancode) << " reported no key";
                continue;
            }
            accepted += typeWordKey(profile, typing, readKey(*keys)).accepted ? 1 : 0;
        }
        return accepted;
    }

    reading::RomajiTable romaji = reading::loadShippedRomajiTable().value_or(reading::RomajiTable{});
};

TEST_F(WordKeys, TheJisKeyboardsKeysTypeTheKanaTheirKeyTopsPrint) {
    useKeyboard(KeyboardKind::JIS);
    const keyboard::KeyboardProfile& jis = keyboard::KeyboardProfile::of(KeyboardKind::JIS);
    tap({SDL_SCANCODE_INTERNATIONAL2});  // カタカナ/ひらがな
    ASSERT_NE(keys->shiftStatus() & platform::SHIFT_STATUS_KANA, 0);
    struct Case {
        std::u32string reading;
        std::vector<Press> presses;
    };
    // The scancodes are the key positions: on a 106/109 keyboard the US ' position is : (け), [
    // is @ (ﾞ), ] is [ (ﾟ), \ is ] (む), INTERNATIONAL1 the ろ key, INTERNATIONAL3 the ¥ key (ー).
    const Case cases[] = {
        {U"ふろ", {{SDL_SCANCODE_2}, {SDL_SCANCODE_INTERNATIONAL1}}},
        {U"けーき", {{SDL_SCANCODE_APOSTROPHE}, {SDL_SCANCODE_INTERNATIONAL3}, {SDL_SCANCODE_G}}},
        {U"がっぱ",
         {{SDL_SCANCODE_T},
          {SDL_SCANCODE_LEFTBRACKET},
          {SDL_SCANCODE_Z, true},
          {SDL_SCANCODE_F},
          {SDL_SCANCODE_RIGHTBRACKET}}},
        {U"むぎ", {{SDL_SCANCODE_BACKSLASH}, {SDL_SCANCODE_G}, {SDL_SCANCODE_LEFTBRACKET}}},
    };
    for (const Case& c : cases) {
        reading::KanaTyping typing(romaji, c.reading);
        EXPECT_EQ(typeWord(jis, typing, c.presses), static_cast<int>(c.presses.size()));
        EXPECT_TRUE(typing.finished());
    }
    // A key whose kana is not the next one is wrong, and not typed.
    reading::KanaTyping typing(romaji, U"ろ");
    EXPECT_EQ(typeWord(jis, typing, {{SDL_SCANCODE_Z}}), 0);
    EXPECT_FALSE(typing.finished());
}

TEST_F(WordKeys, TheUsKeyboardsKeysTypeRomajiOnly) {
    useKeyboard(KeyboardKind::US);
    const keyboard::KeyboardProfile& us = keyboard::KeyboardProfile::of(KeyboardKind::US);
    tap({SDL_SCANCODE_SCROLLLOCK});  // a kana lock on the other PC keyboards as the program takes them
    EXPECT_EQ(keys->shiftStatus() & platform::SHIFT_STATUS_KANA, 0);
    while (keys->hasKey()) {
        readKey(*keys);
    }
    reading::KanaTyping typing(romaji, U"きんえん");
    EXPECT_EQ(typeWord(us, typing,
                       {{SDL_SCANCODE_K},
                        {SDL_SCANCODE_I},
                        {SDL_SCANCODE_N},
                        {SDL_SCANCODE_APOSTROPHE},
                        {SDL_SCANCODE_E},
                        {SDL_SCANCODE_N},
                        {SDL_SCANCODE_N}}),
              7);
    EXPECT_TRUE(typing.finished());
}

}  // namespace
