/*
 * Checks the keyboard tables in both directions: from a key and a shift status to the code and
 * character it enters, and from a character back to the stroke that types it. tableFor picks a
 * character table from the status flags, charCodeFor reads one entry of it, and keyPressFor goes
 * from key and status straight to the result. keyStrokeFor is the way back, and its answers are
 * tested by feeding them into keyPressFor again. The calls get everything they need as arguments,
 * so the order of the tests does not matter. Character 0 stands for no character throughout.
 */
#include "platform/pc98_keyboard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sjis.h"

using namespace platform::pc98;
using platform::SHIFT_STATUS_CAPS;
using platform::SHIFT_STATUS_CTRL;
using platform::SHIFT_STATUS_GRPH;
using platform::SHIFT_STATUS_KANA;
using platform::SHIFT_STATUS_SHIFT;

namespace {

/// The character a key gives, as UTF-8 through the Shift JIS decoder (not through the tables'
/// own katakana helper), so that a wrong kana byte shows as the wrong letter.
std::string typed(std::uint8_t keyCode, KeyTable table) {
    // A half-width katakana is a single byte in Shift JIS, so a string of one byte is a complete
    // character for the decoder.
    const char byte = static_cast<char>(charCodeFor(keyCode, table));
    return platform::sjisToUtf8(std::string(1, byte));
}

// The four combinations of the two locks; SHIFT and CTRL are added separately where a test needs
// them.
constexpr std::uint8_t ALL_LOCKS[] = {0, SHIFT_STATUS_CAPS, SHIFT_STATUS_KANA,
                                      SHIFT_STATUS_CAPS | SHIFT_STATUS_KANA};

}  // namespace

TEST(Pc98Keyboard, HasEveryKeyOfTheKeyboardAndNoOther) {
    // The codes lie in three blocks with gaps between them: 87 keys up to 0x56, 12 from 0x60 and 5
    // from 0x70, 104 in all. Sets make the order in which allKeys() lists them irrelevant.
    std::set<int> expected;
    for (int code = 0x00; code <= 0x56; ++code) {
        expected.insert(code);
    }
    for (int code = 0x60; code <= 0x6B; ++code) {
        expected.insert(code);
    }
    for (int code = 0x70; code <= 0x74; ++code) {
        expected.insert(code);
    }
    std::set<int> listed;
    for (const KeyInfo& key : allKeys()) {
        EXPECT_FALSE(key.label.empty()) << int{key.keyCode};
        listed.insert(key.keyCode);
    }
    EXPECT_EQ(listed, expected);
    // Every possible byte is looked up, so the codes in the gaps, such as 0x57, must give no key.
    for (int code = 0; code < 0x100; ++code) {
        EXPECT_EQ(keyInfo(static_cast<std::uint8_t>(code)).has_value(), expected.contains(code)) << code;
    }
}

TEST(Pc98Keyboard, ShiftKeysStopAndCopyNeverEnterTheBuffer) {
    for (const KeyInfo& key : allKeys()) {
        // The range comparison counts on the shift and lock keys having consecutive codes from
        // KEY_SHIFT to KEY_CTRL.
        const bool special = (key.keyCode >= KEY_SHIFT && key.keyCode <= KEY_CTRL) ||
                             key.keyCode == KEY_STOP || key.keyCode == KEY_COPY;
        EXPECT_EQ(entersKeyBuffer(key.keyCode), !special) << key.label;
    }
}

TEST(Pc98Keyboard, ChoosesTheTableByShiftStatus) {
    struct Case {
        std::uint8_t status;
        KeyTable table;
    };
    // Rows with several flags fix the precedence: CTRL wins over GRPH, GRPH over kana, and kana
    // over CAPS. SHIFT still matters under kana, where it selects the second kana table, while
    // CAPS does not.
    const Case cases[] = {
        {0, KeyTable::NORMAL},
        {SHIFT_STATUS_SHIFT, KeyTable::SHIFT},
        {SHIFT_STATUS_CAPS, KeyTable::CAPS},
        {SHIFT_STATUS_SHIFT | SHIFT_STATUS_CAPS, KeyTable::SHIFT_CAPS},
        {SHIFT_STATUS_KANA, KeyTable::KANA},
        {SHIFT_STATUS_KANA | SHIFT_STATUS_CAPS, KeyTable::KANA},
        {SHIFT_STATUS_KANA | SHIFT_STATUS_SHIFT | SHIFT_STATUS_CAPS, KeyTable::KANA_SHIFT},
        {SHIFT_STATUS_GRPH | SHIFT_STATUS_KANA | SHIFT_STATUS_SHIFT, KeyTable::GRPH},
        {SHIFT_STATUS_CTRL | SHIFT_STATUS_GRPH | SHIFT_STATUS_SHIFT, KeyTable::CTRL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tableFor(c.status), c.table) << int{c.status};
    }
}

TEST(Pc98Keyboard, CharacterTables) {
    struct Case {
        std::uint8_t key;
        KeyTable table;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {KEY_ESC, KeyTable::NORMAL, 0x1B},
        {KEY_ESC, KeyTable::CTRL, 0x1B},
        {KEY_1, KeyTable::SHIFT, '!'},
        {KEY_2, KeyTable::SHIFT, '"'},
        {KEY_7, KeyTable::SHIFT, '\''},
        {KEY_9, KeyTable::SHIFT, ')'},
        {KEY_0, KeyTable::SHIFT, '0'},
        {KEY_MINUS, KeyTable::SHIFT, '='},
        {KEY_CARET, KeyTable::SHIFT, '`'},
        {KEY_YEN, KeyTable::NORMAL, 0x5C},
        {KEY_YEN, KeyTable::SHIFT, '|'},
        {KEY_AT, KeyTable::SHIFT, '~'},
        {KEY_LEFT_BRACKET, KeyTable::SHIFT, '{'},
        {KEY_SEMICOLON, KeyTable::SHIFT, '+'},
        {KEY_COLON, KeyTable::SHIFT, '*'},
        {KEY_RIGHT_BRACKET, KeyTable::SHIFT, '}'},
        {KEY_COMMA, KeyTable::SHIFT, '<'},
        {KEY_PERIOD, KeyTable::SHIFT, '>'},
        {KEY_SLASH, KeyTable::SHIFT, '?'},
        {KEY_UNDERSCORE, KeyTable::NORMAL, 0x00},
        {KEY_UNDERSCORE, KeyTable::SHIFT, '_'},
        {KEY_BS, KeyTable::NORMAL, 0x08},
        {KEY_TAB, KeyTable::SHIFT, 0x09},
        {KEY_RETURN, KeyTable::KANA, 0x0D},
        {KEY_SPACE, KeyTable::KANA_SHIFT, 0x20},
        // CAPS turns letters only; SHIFT+CAPS gives lower case and the shifted symbols.
        {KEY_A, KeyTable::CAPS, 'A'},
        {KEY_1, KeyTable::CAPS, '1'},
        {KEY_A, KeyTable::SHIFT_CAPS, 'a'},
        {KEY_1, KeyTable::SHIFT_CAPS, '!'},
        // Control codes.
        {KEY_A, KeyTable::CTRL, 0x01},
        {KEY_Z, KeyTable::CTRL, 0x1A},
        {KEY_AT, KeyTable::CTRL, 0x00},
        {KEY_LEFT_BRACKET, KeyTable::CTRL, 0x1B},
        {KEY_YEN, KeyTable::CTRL, 0x1C},
        {KEY_RIGHT_BRACKET, KeyTable::CTRL, 0x1D},
        {KEY_CARET, KeyTable::CTRL, 0x1E},
        {KEY_UNDERSCORE, KeyTable::CTRL, 0x1F},
        {KEY_1, KeyTable::CTRL, 0x00},
        // The keypad types its symbol in every table but GRPH and CTRL.
        {KEY_PAD_7, KeyTable::NORMAL, '7'},
        {KEY_PAD_7, KeyTable::KANA, '7'},
        {KEY_PAD_ASTERISK, KeyTable::SHIFT, '*'},
        {KEY_PAD_EQUALS, KeyTable::NORMAL, '='},
        {KEY_PAD_COMMA, KeyTable::NORMAL, ','},
        {KEY_PAD_PERIOD, KeyTable::NORMAL, '.'},
        {KEY_PAD_0, KeyTable::CTRL, 0x00},
        // GRPH gives no character at all.
        {KEY_A, KeyTable::GRPH, 0x00},
        {KEY_RETURN, KeyTable::GRPH, 0x00},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charCodeFor(c.key, c.table), c.expected)
            << keyInfo(c.key)->label << " table " << static_cast<int>(c.table);
    }
}

TEST(Pc98Keyboard, LettersInEveryTable) {
    // The list has to stay in alphabetical order, because the index supplies every expected value:
    // KEY_C at index 2 must give 'c', 'C' and control code 3.
    const std::uint8_t letterKeys[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I,
                                       KEY_J, KEY_K, KEY_L, KEY_M, KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R,
                                       KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
    for (int i = 0; i < 26; ++i) {
        const std::uint8_t key = letterKeys[i];
        const auto lower = static_cast<std::uint8_t>('a' + i);
        const auto upper = static_cast<std::uint8_t>('A' + i);
        EXPECT_EQ(charCodeFor(key, KeyTable::NORMAL), lower);
        EXPECT_EQ(charCodeFor(key, KeyTable::SHIFT), upper);
        EXPECT_EQ(charCodeFor(key, KeyTable::CAPS), upper);
        // SHIFT and CAPS cancel each other for letters, which brings back lower case.
        EXPECT_EQ(charCodeFor(key, KeyTable::SHIFT_CAPS), lower);
        EXPECT_EQ(charCodeFor(key, KeyTable::CTRL), i + 1);
        EXPECT_EQ(keyInfo(key)->label, std::string(1, static_cast<char>(upper)));
    }
}

TEST(Pc98Keyboard, KanaTableAndItsShiftedChanges) {
    // The half-width kana of one key, plain and with SHIFT.
    struct Case {
        std::uint8_t key;
        const char* kana;
        const char* kanaShifted;  // nullptr: SHIFT changes nothing
    };
    const Case cases[] = {
        {KEY_1, "ﾇ", nullptr},
        {KEY_2, "ﾌ", nullptr},
        {KEY_3, "ｱ", "ｧ"},
        {KEY_4, "ｳ", "ｩ"},
        {KEY_5, "ｴ", "ｪ"},
        {KEY_6, "ｵ", "ｫ"},
        {KEY_7, "ﾔ", "ｬ"},
        {KEY_8, "ﾕ", "ｭ"},
        {KEY_9, "ﾖ", "ｮ"},
        {KEY_0, "ﾜ", "ｦ"},
        {KEY_MINUS, "ﾎ", nullptr},
        {KEY_CARET, "ﾍ", nullptr},
        {KEY_YEN, "ｰ", nullptr},
        {KEY_Q, "ﾀ", nullptr},
        {KEY_W, "ﾃ", nullptr},
        {KEY_E, "ｲ", "ｨ"},
        {KEY_R, "ｽ", nullptr},
        {KEY_T, "ｶ", nullptr},
        {KEY_Y, "ﾝ", nullptr},
        {KEY_U, "ﾅ", nullptr},
        {KEY_I, "ﾆ", nullptr},
        {KEY_O, "ﾗ", nullptr},
        {KEY_P, "ｾ", nullptr},
        {KEY_AT, "ﾞ", nullptr},
        {KEY_LEFT_BRACKET, "ﾟ", "｢"},
        {KEY_A, "ﾁ", nullptr},
        {KEY_S, "ﾄ", nullptr},
        {KEY_D, "ｼ", nullptr},
        {KEY_F, "ﾊ", nullptr},
        {KEY_G, "ｷ", nullptr},
        {KEY_H, "ｸ", nullptr},
        {KEY_J, "ﾏ", nullptr},
        {KEY_K, "ﾉ", nullptr},
        {KEY_L, "ﾘ", nullptr},
        {KEY_SEMICOLON, "ﾚ", nullptr},
        {KEY_COLON, "ｹ", nullptr},
        {KEY_RIGHT_BRACKET, "ﾑ", "｣"},
        {KEY_Z, "ﾂ", "ｯ"},
        {KEY_X, "ｻ", nullptr},
        {KEY_C, "ｿ", nullptr},
        {KEY_V, "ﾋ", nullptr},
        {KEY_B, "ｺ", nullptr},
        {KEY_N, "ﾐ", nullptr},
        {KEY_M, "ﾓ", nullptr},
        {KEY_COMMA, "ﾈ", "､"},
        {KEY_PERIOD, "ﾙ", "｡"},
        {KEY_SLASH, "ﾒ", "･"},
        {KEY_UNDERSCORE, "ﾛ", nullptr},
    };
    // The 48 keys give 48 kana, and 15 of them give a different one with SHIFT, which makes the 63
    // codes from A1 to DF. Where SHIFT changes nothing the set absorbs the repeat, so a wrong
    // duplicate elsewhere would leave the total short.
    std::set<std::string> seen;
    for (const Case& c : cases) {
        // Only a pointer is kept from the returned value, so the label's characters must outlive
        // it and end in a zero byte to be printed.
        const char* label = keyInfo(c.key)->label.data();
        EXPECT_EQ(typed(c.key, KeyTable::KANA), c.kana) << label;
        EXPECT_EQ(typed(c.key, KeyTable::KANA_SHIFT), c.kanaShifted != nullptr ? c.kanaShifted : c.kana)
            << label;
        seen.insert(typed(c.key, KeyTable::KANA));
        seen.insert(typed(c.key, KeyTable::KANA_SHIFT));
    }
    // Together the two tables type every half-width katakana (A1–DF) once.
    EXPECT_EQ(seen.size(), 0xDFu - 0xA1u + 1u);
}

TEST(Pc98Keyboard, KanaTakesNoAccountOfCaps) {
    for (const KeyInfo& key : allKeys()) {
        // Tried with and without SHIFT, since that flag does choose between the two kana tables.
        for (const std::uint8_t shift : {std::uint8_t{0}, std::uint8_t{SHIFT_STATUS_SHIFT}}) {
            const auto kanaOnly = static_cast<std::uint8_t>(SHIFT_STATUS_KANA | shift);
            EXPECT_EQ(
                keyPressFor(key.keyCode, static_cast<std::uint8_t>(kanaOnly | SHIFT_STATUS_CAPS)).charCode,
                keyPressFor(key.keyCode, kanaOnly).charCode)
                << key.label;
        }
    }
}

TEST(Pc98Keyboard, KeysWithoutCharactersGiveZeroEverywhere) {
    const std::uint8_t silentKeys[] = {KEY_XFER, KEY_NFER, KEY_ROLL_UP, KEY_ROLL_DOWN, KEY_INS,      KEY_DEL,
                                       KEY_UP,   KEY_LEFT, KEY_RIGHT,   KEY_DOWN,      KEY_HOME_CLR, KEY_HELP,
                                       KEY_VF1,  KEY_VF5,  KEY_F1,      KEY_F10};
    for (const std::uint8_t key : silentKeys) {
        // The five status flags give 32 combinations, 0x00 to 0x1F, and these keys must stay
        // without a character in all of them.
        for (int status = 0; status < 0x20; ++status) {
            EXPECT_EQ(keyPressFor(key, static_cast<std::uint8_t>(status)).charCode, 0) << keyInfo(key)->label;
        }
    }
}

// With SHIFT or CTRL some keys enter a different scan code, and the other flags leave the code
// alone.
TEST(Pc98Keyboard, KeysThatReportAnotherCodeWithShiftOrCtrl) {
    struct Case {
        std::uint8_t key;
        std::uint8_t status;
        std::uint8_t reported;
    };
    // Where both flags are held, CTRL decides: NFER reports 0xB1 and not 0xA1. HOME CLR has a
    // second code for SHIFT only, and the last three rows are keys that keep their code.
    const Case cases[] = {
        {KEY_XFER, SHIFT_STATUS_SHIFT, 0xA5},
        {KEY_XFER, SHIFT_STATUS_CTRL, 0xB5},
        {KEY_XFER, SHIFT_STATUS_GRPH | SHIFT_STATUS_KANA, KEY_XFER},
        {KEY_NFER, SHIFT_STATUS_SHIFT, 0xA1},
        {KEY_NFER, SHIFT_STATUS_CTRL | SHIFT_STATUS_SHIFT, 0xB1},
        {KEY_HOME_CLR, SHIFT_STATUS_SHIFT, 0xAE},
        {KEY_HOME_CLR, SHIFT_STATUS_CTRL, KEY_HOME_CLR},
        {KEY_A, SHIFT_STATUS_SHIFT | SHIFT_STATUS_CTRL, KEY_A},
        {KEY_ESC, SHIFT_STATUS_SHIFT, KEY_ESC},
        {KEY_VF1, SHIFT_STATUS_SHIFT, KEY_VF1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reportedKeyCode(c.key, c.status), c.reported)
            << keyInfo(c.key)->label << " " << int{c.status};
    }
    // The ten function keys move as a block: f3, at i = 2, reports 0x84 with SHIFT and 0x94 with
    // CTRL, and CTRL again wins over SHIFT.
    for (int i = 0; i < 10; ++i) {
        const auto key = static_cast<std::uint8_t>(KEY_F1 + i);
        EXPECT_EQ(reportedKeyCode(key, 0), key);
        EXPECT_EQ(reportedKeyCode(key, SHIFT_STATUS_SHIFT | SHIFT_STATUS_CAPS), 0x82 + i);
        EXPECT_EQ(reportedKeyCode(key, SHIFT_STATUS_CTRL), 0x92 + i);
        EXPECT_EQ(reportedKeyCode(key, SHIFT_STATUS_CTRL | SHIFT_STATUS_SHIFT), 0x92 + i);
    }
}

// Collects each character the keyboard can produce under a lock state, asks for a stroke that
// types it, and types that stroke under the same locks.
TEST(Pc98Keyboard, ReverseLookupTypesBackEveryCharacterInEveryLockState) {
    for (const std::uint8_t locks : ALL_LOCKS) {
        const bool caps = (locks & SHIFT_STATUS_CAPS) != 0;
        const bool kana = (locks & SHIFT_STATUS_KANA) != 0;
        for (const KeyInfo& key : allKeys()) {
            if (!entersKeyBuffer(key.keyCode)) {
                continue;
            }
            // GRPH is left out because it gives no character to look up.
            for (const std::uint8_t held :
                 {std::uint8_t{0}, std::uint8_t{SHIFT_STATUS_SHIFT}, std::uint8_t{SHIFT_STATUS_CTRL}}) {
                const std::uint8_t character =
                    keyPressFor(key.keyCode, static_cast<std::uint8_t>(locks | held)).charCode;
                // Zero means that nothing was typed, so CTRL with the @ key is passed over here as
                // well.
                if (character == 0) {
                    continue;
                }
                const auto stroke = keyStrokeFor(character, caps, kana);
                // Has to be an assertion that ends the test, because the stroke is dereferenced
                // right after it.
                ASSERT_TRUE(stroke) << key.label << " locks " << int{locks};
                const auto status =
                    static_cast<std::uint8_t>(locks | (stroke->shift ? SHIFT_STATUS_SHIFT : 0) |
                                              (stroke->ctrl ? SHIFT_STATUS_CTRL : 0));
                // The characters are compared and not the keys, since the lookup may choose
                // another key: '*' from the keypad comes back as SHIFT with the colon key.
                EXPECT_EQ(keyPressFor(stroke->keyCode, status).charCode, character)
                    << key.label << " locks " << int{locks};
            }
        }
    }
}

TEST(Pc98Keyboard, EveryPrintableAsciiAndEveryKanaCanBeTyped) {
    // With both locks off, the printable ASCII range from space to ~ must be within reach. The
    // kana need the kana lock, and are tried with CAPS off and on because CAPS must not hide them.
    for (int c = 0x20; c <= 0x7E; ++c) {
        EXPECT_TRUE(keyStrokeFor(static_cast<std::uint8_t>(c), false, false)) << c;
    }
    for (int c = 0xA1; c <= 0xDF; ++c) {
        EXPECT_TRUE(keyStrokeFor(static_cast<std::uint8_t>(c), false, true)) << c;
        EXPECT_TRUE(keyStrokeFor(static_cast<std::uint8_t>(c), true, true)) << c;
    }
}

TEST(Pc98Keyboard, ReverseLookupPrefersTheSimplestStroke) {
    // caps and kana are the locks in force during the lookup; an empty stroke means that the
    // character cannot be typed under them.
    struct Case {
        std::uint8_t character;
        bool caps;
        bool kana;
        std::optional<KeyStroke> stroke;
    };
    // A stroke lists the key, then SHIFT, then CTRL. 0x0D could also be typed as CTRL with M, the
    // thirteenth letter, but the plain RETURN key is preferred, while 0x03 has only CTRL with C.
    // With CAPS on, the two cases of a letter trade places, so 'a' is the one that needs SHIFT.
    const Case cases[] = {
        {'1', false, false, KeyStroke{KEY_1, false, false}},  // the main row, not the keypad
        {'0', false, false, KeyStroke{KEY_0, false, false}},
        {'*', false, false, KeyStroke{KEY_COLON, true, false}},  // the main keyboard before the keypad
        {'A', false, false, KeyStroke{KEY_A, true, false}},
        {'A', true, false, KeyStroke{KEY_A, false, false}},
        {'a', true, false, KeyStroke{KEY_A, true, false}},
        {'_', false, false, KeyStroke{KEY_UNDERSCORE, true, false}},
        {0x0D, false, false, KeyStroke{KEY_RETURN, false, false}},
        {0x03, false, false, KeyStroke{KEY_C, false, true}},
        {0xA7, false, true, KeyStroke{KEY_3, true, false}},           // ｧ
        {0xDB, true, true, KeyStroke{KEY_UNDERSCORE, false, false}},  // ﾛ
        {'a', false, true, std::nullopt},                             // no letters while the kana lock is on
        {0xB1, false, false, std::nullopt},                           // no kana without it
        {0x00, false, false, std::nullopt},
        {0x7F, false, false, std::nullopt},
        {0xE0, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        // Compared as optionals, so a stroke found for an untypeable character fails just as a
        // missing or different one does.
        EXPECT_EQ(keyStrokeFor(c.character, c.caps, c.kana), c.stroke) << int{c.character};
    }
}
