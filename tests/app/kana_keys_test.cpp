// The keys of the words challenge on each keyboard: every kana its profile prints is typed by that
// key (ﾞ and ﾟ keys of their own, small kana with SHIFT) and the key's press types it back; the
// romaji letters and signs are each keyboard's own keys; without a カナ lock no key types a kana.

#include <gtest/gtest.h>

#include "app/kana_keys.h"
#include "keyboard/read_key.h"
#include "reading/romaji_table.h"

namespace {

using keyboard::KeyboardProfile;
using platform::KeyboardKind;
namespace pc98 = platform::pc98;

constexpr char32_t halfWidth(std::uint8_t code) {
    return 0xFF61 + (code - 0xA1);
}

/// The key event the keyboard makes when this key is pressed with these shift keys and locks, as
/// the machine reports it.
KeyDataObj pressed(const KeyboardProfile& profile, const KeyDataObj& key) {
    std::uint8_t status = 0;
    if ((key.modifiers & MOD_KANA) != 0) {
        status |= platform::SHIFT_STATUS_KANA;
    }
    if ((key.modifiers & MOD_SHIFT_2) != 0) {
        status |= platform::SHIFT_STATUS_SHIFT;
    }
    if ((key.modifiers & MOD_CTRL) != 0) {
        status |= platform::SHIFT_STATUS_CTRL;
    }
    return keyDataFor(profile.layout().keyPressFor(key.scanCode, status));
}

const reading::RomajiTable& romaji() {
    static const reading::RomajiTable table =
        reading::loadShippedRomajiTable().value_or(reading::RomajiTable{});
    return table;
}

TEST(KanaKeys, EveryPrintedKanaIsTypedByItsKeyAndThatKeysPressTypesItBack) {
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS}) {
        const KeyboardProfile& profile = KeyboardProfile::of(kind);
        SCOPED_TRACE(std::string(profile.name()));
        ASSERT_EQ(profile.kanaKeys().size(), 63u);
        for (const keyboard::KanaKey& printed : profile.kanaKeys()) {
            const char32_t kana = halfWidth(printed.kana);
            const auto key = keyTypingKana(profile, kana);
            ASSERT_TRUE(key) << std::hex << static_cast<unsigned>(kana);
            EXPECT_EQ(key->scanCode, printed.keyCode);
            EXPECT_EQ((key->modifiers & MOD_SHIFT_2) != 0, printed.shift);
            const KeyDataObj made = pressed(profile, *key);
            EXPECT_EQ(made.charCode, printed.kana);
            EXPECT_EQ(kanaTypedBy(profile, made), kana) << std::hex << static_cast<unsigned>(kana);
        }
        // Not a half-width kana: no key.
        EXPECT_FALSE(keyTypingKana(profile, U'か'));
        EXPECT_FALSE(keyTypingKana(profile, U'A'));
        // A letter typed without the カナ lock is no kana.
        EXPECT_FALSE(kanaTypedBy(profile, pressed(profile, *keyTypingCharacter(profile, 'k'))));
    }
}

TEST(KanaKeys, WordsAreTypedKanaByKanaWithTheMarksAndSmallKanaAsPrinted) {
    struct Stroke {
        std::uint8_t keyCode;
        bool shift;
    };
    struct Case {
        std::u32string reading;
        std::vector<Stroke> strokes;
    };
    // The same on the PC-9801 keyboard and the JIS keyboard, which print JIS X 6002 alike: ー on
    // the ¥ key, ろ on the key beside right SHIFT (_ or ＼), む on ], ﾞ on @ and ﾟ on [.
    const Case cases[] = {
        {U"がっこう",
         {{pc98::KEY_T, false},
          {pc98::KEY_AT, false},
          {pc98::KEY_Z, true},
          {pc98::KEY_B, false},
          {pc98::KEY_4, false}}},
        {U"ぱ", {{pc98::KEY_F, false}, {pc98::KEY_LEFT_BRACKET, false}}},
        {U"ふろ", {{pc98::KEY_2, false}, {pc98::KEY_UNDERSCORE, false}}},
        {U"けーき", {{pc98::KEY_COLON, false}, {pc98::KEY_YEN, false}, {pc98::KEY_G, false}}},
        {U"むぁ", {{pc98::KEY_RIGHT_BRACKET, false}, {pc98::KEY_3, true}}},
        {U"きゃを", {{pc98::KEY_G, false}, {pc98::KEY_7, true}, {pc98::KEY_0, true}}},
    };
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS}) {
        const KeyboardProfile& profile = KeyboardProfile::of(kind);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(profile.name()));
            reading::KanaTyping typing(romaji(), c.reading);
            std::size_t at = 0;
            while (!typing.finished() && at < c.strokes.size()) {
                for (const char32_t half : typing.nextKanaKeys()) {
                    ASSERT_LT(at, c.strokes.size());
                    const auto key = keyTypingKana(profile, half);
                    ASSERT_TRUE(key);
                    EXPECT_EQ(key->scanCode, c.strokes[at].keyCode) << at;
                    EXPECT_EQ((key->modifiers & MOD_SHIFT_2) != 0, c.strokes[at].shift) << at;
                    EXPECT_TRUE(typeWordKey(profile, typing, pressed(profile, *key)).accepted) << at;
                    ++at;
                }
            }
            EXPECT_TRUE(typing.finished());
            EXPECT_EQ(at, c.strokes.size());
            EXPECT_TRUE(typableByKanaKeys(profile, c.reading));
        }
        // ゐ and ゎ have no key of their own.
        EXPECT_FALSE(typableByKanaKeys(profile, U"ゐど"));
        EXPECT_FALSE(typableByKanaKeys(profile, U"くゎ"));
    }
}

TEST(KanaKeys, WithoutAKanaLockNoKeyTypesAKanaAndWordsAreRomajiOnly) {
    const KeyboardProfile& us = KeyboardProfile::of(KeyboardKind::US);
    for (char32_t kana = 0xFF61; kana <= 0xFF9F; ++kana) {
        EXPECT_FALSE(keyTypingKana(us, kana)) << std::hex << static_cast<unsigned>(kana);
    }
    // Even a key event that claims the lock types nothing but its letter there.
    const KeyDataObj claimed(pc98::KEY_T, 0xB6, MOD_KANA);
    EXPECT_FALSE(kanaTypedBy(us, claimed));
    reading::KanaTyping typing(romaji(), U"か");
    EXPECT_FALSE(typeWordKey(us, typing, claimed).accepted);
    EXPECT_FALSE(typableByKanaKeys(us, U"か"));
}

TEST(KanaKeys, RomajiIsTypedByEachKeyboardsOwnLettersAndSigns) {
    struct Case {
        KeyboardKind keyboard;
        char character;
        std::uint8_t keyCode;
        bool shift;
    };
    const Case cases[] = {
        {KeyboardKind::PC98, 'k', pc98::KEY_K, false},
        {KeyboardKind::JIS, 'k', pc98::KEY_K, false},
        {KeyboardKind::US, 'k', pc98::KEY_K, false},
        {KeyboardKind::PC98, '-', pc98::KEY_MINUS, false},
        {KeyboardKind::JIS, '-', pc98::KEY_MINUS, false},
        {KeyboardKind::US, '-', pc98::KEY_MINUS, false},
        {KeyboardKind::PC98, '\'', pc98::KEY_7, true},
        {KeyboardKind::JIS, '\'', pc98::KEY_7, true},
        {KeyboardKind::US, '\'', platform::pc_keys::KEY_APOSTROPHE, false},
    };
    for (const Case& c : cases) {
        const KeyboardProfile& profile = KeyboardProfile::of(c.keyboard);
        const auto key = keyTypingCharacter(profile, c.character);
        ASSERT_TRUE(key) << profile.name() << " " << c.character;
        EXPECT_EQ(key->scanCode, c.keyCode) << profile.name() << " " << c.character;
        EXPECT_EQ((key->modifiers & MOD_SHIFT_2) != 0, c.shift) << profile.name() << " " << c.character;
        EXPECT_EQ(pressed(profile, *key).charCode, static_cast<std::uint8_t>(c.character)) << profile.name();
    }
    // きんえん by kin'en and こーひー by ko-hi-, on every keyboard.
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS, KeyboardKind::US}) {
        const KeyboardProfile& profile = KeyboardProfile::of(kind);
        for (const auto& [reading, keys] : {std::pair{std::u32string(U"きんえん"), std::string("kin'enn")},
                                            std::pair{std::u32string(U"こーひー"), std::string("ko-hi-")}}) {
            reading::KanaTyping typing(romaji(), reading);
            for (const char letter : keys) {
                const auto key = keyTypingCharacter(profile, letter);
                ASSERT_TRUE(key);
                EXPECT_TRUE(typeWordKey(profile, typing, pressed(profile, *key)).accepted)
                    << profile.name() << " " << letter;
            }
            EXPECT_TRUE(typing.finished()) << profile.name() << " " << keys;
        }
    }
}

}  // namespace
