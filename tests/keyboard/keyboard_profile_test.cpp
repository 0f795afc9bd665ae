// The keyboard profiles' interface for the features built on them: the printed kana layout (which
// key, with or without SHIFT, types a kana) and each keyboard's keys and labels.

#include "keyboard/keyboard_profile.h"

#include <gtest/gtest.h>

#include <set>

using keyboard::KanaKey;
using keyboard::KeyboardProfile;
using platform::KeyboardKind;
namespace pc98 = platform::pc98;
namespace pc_keys = platform::pc_keys;

namespace {

std::uint8_t kana(std::string_view utf8) {
    // U+FF61 … U+FF9F, three bytes in UTF-8, are the bytes A1–DF.
    const auto b = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(utf8[i])); };
    return static_cast<std::uint8_t>((((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu)) -
                                     0xFF61 + 0xA1);
}

}  // namespace

TEST(KanaLayout, EachKanaIsTypedByTheKeyItIsPrintedOn) {
    struct Case {
        const char* kana;
        std::uint8_t key;
        bool shift;
    };
    const Case cases[] = {
        {"ﾁ", pc98::KEY_A, false},
        {"ｰ", pc98::KEY_YEN, false},
        {"ﾛ", pc98::KEY_UNDERSCORE, false},
        {"ﾞ", pc98::KEY_AT, false},
        {"ﾟ", pc98::KEY_LEFT_BRACKET, false},
        {"ﾑ", pc98::KEY_RIGHT_BRACKET, false},
        {"ｦ", pc98::KEY_0, true},
        {"ｧ", pc98::KEY_3, true},
        {"ｯ", pc98::KEY_Z, true},
        {"｢", pc98::KEY_LEFT_BRACKET, true},
        {"･", pc98::KEY_SLASH, true},
    };
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS}) {
        const KeyboardProfile& profile = KeyboardProfile::of(kind);
        for (const Case& c : cases) {
            EXPECT_EQ(profile.kanaKeyFor(kana(c.kana)), (KanaKey{kana(c.kana), c.key, c.shift}))
                << profile.name() << " " << c.kana;
        }
        // Each of the 63 half-width kana and marks of JIS X 0201 (A1–DF) is on exactly one key.
        std::set<std::uint8_t> all;
        for (const KanaKey& key : profile.kanaKeys()) {
            EXPECT_TRUE(all.insert(key.kana).second) << profile.name() << ": one kana on two keys";
        }
        EXPECT_EQ(profile.kanaKeys().size(), 63u) << profile.name();
    }
    const KeyboardProfile& us = KeyboardProfile::of(KeyboardKind::US);
    EXPECT_FALSE(us.hasKanaLock());
    EXPECT_TRUE(us.kanaKeys().empty());
    EXPECT_FALSE(us.kanaKeyFor(kana("ﾁ")));
}

TEST(KeyboardProfileKeys, EachKeyboardHasItsOwnKeysAndWords) {
    const auto& pc98 = KeyboardProfile::of(KeyboardKind::PC98);
    const auto& jis = KeyboardProfile::of(KeyboardKind::JIS);
    const auto& us = KeyboardProfile::of(KeyboardKind::US);
    EXPECT_TRUE(pc98.layout().hasKey(pc98::KEY_HELP));
    EXPECT_FALSE(jis.layout().hasKey(pc98::KEY_HELP));
    EXPECT_TRUE(jis.layout().hasKey(pc_keys::KEY_END));
    EXPECT_FALSE(pc98.layout().hasKey(pc_keys::KEY_END));
    EXPECT_TRUE(jis.layout().hasKey(pc98::KEY_XFER));
    EXPECT_FALSE(us.layout().hasKey(pc98::KEY_XFER));
    EXPECT_FALSE(us.layout().hasKey(pc98::KEY_KANA));
    EXPECT_EQ(jis.layout().keyInfo(pc_keys::KEY_HANKAKU_ZENKAKU)->label, "半角/全角");
    // Pause is a key on a PC; STOP raises an interrupt of its own on the PC-9801.
    EXPECT_TRUE(jis.layout().entersKeyBuffer(pc_keys::KEY_PAUSE));
    EXPECT_FALSE(pc98.layout().entersKeyBuffer(pc98::KEY_STOP));
    EXPECT_EQ(pc98.altChordPrefix(), "Grph+");
    EXPECT_EQ(jis.altChordPrefix(), "Alt+");
    EXPECT_EQ(pc98.dataSubfolder(), "");
    EXPECT_EQ(us.dataSubfolder(), "us");
    EXPECT_EQ(platform::keyboardKindNamed("jis"), KeyboardKind::JIS);
    EXPECT_FALSE(platform::keyboardKindNamed("JIS109"));
    EXPECT_EQ(keyboard::keyboardNamedBy(settings::KeyboardChoice::Auto), KeyboardKind::PC98);
    // A US key stroke never needs a kana lock, and its symbols are its own.
    EXPECT_EQ(us.layout().keyStrokeFor('@', false, false), (pc98::KeyStroke{pc98::KEY_2, true, false}));
    EXPECT_EQ(jis.layout().keyStrokeFor('@', false, false), (pc98::KeyStroke{pc98::KEY_AT, false, false}));
    EXPECT_FALSE(us.layout().keyStrokeFor(kana("ﾁ"), false, true));
}
