// The three keyboards from the physical key to what the learner hears and reads: SDL scancodes,
// as the window gets them, through the real SDL key buffer of each keyboard, to the key reported
// and its shown, spoken and brailled name in every lock state; how each keyboard switches its
// locks; and that no two keys of one keyboard sound or look alike.

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/key_name_table.h"
#include "app/key_text.h"
#include "app/spoken_key_name.h"
#include "devices/braille/braille_service.h"
#include "devices/sdl/sdl_key_map.h"
#include "keyboard/keyboard_profile.h"
#include "keyboard/read_key.h"
#include "platform/keyboard_layout.h"
#include "platform/sjis.h"
#include "reading/kana_braille_translator.h"
#include "reading/reading_converter.h"
#include "tests/sdl/sdl_keyboard_fixture.h"

using namespace platform;
using keyboard::KeyboardProfile;
using sdl_test::pushKey;

namespace {

/// What the learner is given for a key in one lock state, UTF-8.
struct Heard {
    // The two differ for keypad keys: the screen shows 1, while the voice says ﾃﾝｷｰ 1 to tell it
    // from the 1 of the main block.
    std::string drawn;
    std::string spoken;
};

// For keys that are shown and spoken by the same text.
Heard same(std::string text) {
    return {text, text};
}

// One physical key and what must come of it: the key code the buffer reports, then the text with
// the locks off, with CAPS on and with カナ on.
struct Row {
    SDL_Scancode scancode;
    std::uint8_t reported;
    Heard off;
    Heard caps;
    Heard kana;
};

/// A key that is heard by one name whatever the locks.
Row named(SDL_Scancode scancode, std::uint8_t reported, const char* name) {
    return {scancode, reported, same(name), same(name), same(name)};
}

// One keyboard's sample of keys, written out by hand so that the test does not take its
// expectations from the tables it checks.
struct Keyboard {
    KeyboardKind kind;
    std::vector<Row> rows;
    /// Scancodes of keys this keyboard does not have: they report nothing.
    std::vector<SDL_Scancode> absent;
};

// Two scancodes may stand for one key, such as INTERNATIONAL3 and GRAVE for the yen key of the
// PC-9801. The same scancode can also differ by keyboard: END is ﾍﾙﾌﾟ on the PC-9801 and ｴﾝﾄﾞ on
// the other two. The US rows repeat the unlocked text in the kana column, because that keyboard
// has no カナ lock to change it.
std::vector<Keyboard> keyboards() {
    using namespace pc98;
    using namespace pc_keys;
    return {
        {KeyboardKind::PC98,
         {
             {SDL_SCANCODE_A, KEY_A, same("a"), same("A"), same("ﾁ")},
             {SDL_SCANCODE_INTERNATIONAL3, KEY_YEN, same("\\"), same("\\"), same("ｰ")},
             {SDL_SCANCODE_GRAVE, KEY_YEN, same("\\"), same("\\"), same("ｰ")},
             {SDL_SCANCODE_INTERNATIONAL1, KEY_UNDERSCORE, same("_"), same("_"), same("ﾛ")},
             {SDL_SCANCODE_KP_1, KEY_PAD_1, {"1", "ﾃﾝｷｰ 1"}, {"1", "ﾃﾝｷｰ 1"}, {"1", "ﾃﾝｷｰ 1"}},
             named(SDL_SCANCODE_RETURN, KEY_RETURN, "ﾘﾀｰﾝ"),
             named(SDL_SCANCODE_KP_ENTER, KEY_RETURN, "ﾘﾀｰﾝ"),
             named(SDL_SCANCODE_END, KEY_HELP, "ﾍﾙﾌﾟ"),
             named(SDL_SCANCODE_PAGEDOWN, KEY_ROLL_UP, "ﾛｰﾙｱｯﾌﾟ"),
             named(SDL_SCANCODE_F11, KEY_VF1, "ﾌﾞｲｴﾌ1"),
             named(SDL_SCANCODE_INTERNATIONAL4, KEY_XFER, "ﾍﾝｶﾝ"),
         },
         {SDL_SCANCODE_PAUSE, SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_LGUI}},
        {KeyboardKind::JIS,
         {
             {SDL_SCANCODE_A, KEY_A, same("a"), same("A"), same("ﾁ")},
             {SDL_SCANCODE_EQUALS, KEY_CARET, same("^"), same("^"), same("ﾍ")},
             {SDL_SCANCODE_LEFTBRACKET, KEY_AT, same("@"), same("@"), same("ﾞ")},
             {SDL_SCANCODE_BACKSLASH, KEY_RIGHT_BRACKET, same("]"), same("]"), same("ﾑ")},
             {SDL_SCANCODE_INTERNATIONAL3, KEY_YEN, same("\\"), same("\\"), same("ｰ")},
             // The ろ key's backslash is not the ¥ key's ¥.
             {SDL_SCANCODE_INTERNATIONAL1, KEY_UNDERSCORE, same("＼"), same("＼"), same("ﾛ")},
             {SDL_SCANCODE_KP_1, KEY_PAD_1, {"1", "ﾃﾝｷｰ 1"}, {"1", "ﾃﾝｷｰ 1"}, {"1", "ﾃﾝｷｰ 1"}},
             named(SDL_SCANCODE_GRAVE, KEY_HANKAKU_ZENKAKU, "ﾊﾝｶｸｾﾞﾝｶｸ"),
             named(SDL_SCANCODE_CAPSLOCK, KEY_EISU, "ｴｲｽｳ"),
             named(SDL_SCANCODE_RETURN, KEY_RETURN, "ｴﾝﾀｰ"),
             named(SDL_SCANCODE_KP_ENTER, KEY_PAD_ENTER, "ﾃﾝｷｰｴﾝﾀｰ"),
             named(SDL_SCANCODE_END, KEY_END, "ｴﾝﾄﾞ"),
             named(SDL_SCANCODE_HOME, KEY_HOME_CLR, "ﾎｰﾑ"),
             named(SDL_SCANCODE_PAGEDOWN, KEY_ROLL_UP, "ﾍﾟｰｼﾞﾀﾞｳﾝ"),
             named(SDL_SCANCODE_PAGEUP, KEY_ROLL_DOWN, "ﾍﾟｰｼﾞｱｯﾌﾟ"),
             named(SDL_SCANCODE_F11, KEY_F11, "ｴﾌ11"),
             named(SDL_SCANCODE_F12, KEY_F12, "ｴﾌ12"),
             named(SDL_SCANCODE_PAUSE, KEY_PAUSE, "ﾎﾟｰｽﾞ"),
             named(SDL_SCANCODE_PRINTSCREEN, KEY_PRINT_SCREEN, "ﾌﾟﾘﾝﾄ"),
             named(SDL_SCANCODE_SCROLLLOCK, KEY_SCROLL_LOCK, "ｽｸﾛｰﾙﾛｯｸ"),
             named(SDL_SCANCODE_NUMLOCKCLEAR, KEY_NUM_LOCK, "ﾅﾑﾛｯｸ"),
             named(SDL_SCANCODE_LGUI, KEY_WINDOWS, "ｳｨﾝﾄﾞｳｽﾞ"),
             named(SDL_SCANCODE_RGUI, KEY_WINDOWS, "ｳｨﾝﾄﾞｳｽﾞ"),
             named(SDL_SCANCODE_APPLICATION, KEY_MENU, "ﾒﾆｭｰ"),
             named(SDL_SCANCODE_INTERNATIONAL4, KEY_XFER, "ﾍﾝｶﾝ"),
             named(SDL_SCANCODE_INTERNATIONAL5, KEY_NFER, "ﾑﾍﾝｶﾝ"),
         },
         {SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_F13, SDL_SCANCODE_KP_EQUALS}},
        {KeyboardKind::US,
         {
             {SDL_SCANCODE_A, KEY_A, same("a"), same("A"), same("a")},
             {SDL_SCANCODE_GRAVE, KEY_GRAVE, same("`"), same("`"), same("`")},
             {SDL_SCANCODE_MINUS, KEY_MINUS, same("-"), same("-"), same("-")},
             {SDL_SCANCODE_EQUALS, KEY_EQUALS, same("="), same("="), same("=")},
             {SDL_SCANCODE_LEFTBRACKET, KEY_LEFT_BRACKET, same("["), same("["), same("[")},
             {SDL_SCANCODE_RIGHTBRACKET, KEY_RIGHT_BRACKET, same("]"), same("]"), same("]")},
             {SDL_SCANCODE_BACKSLASH, KEY_BACKSLASH, same("＼"), same("＼"), same("＼")},
             {SDL_SCANCODE_SEMICOLON, KEY_SEMICOLON, same(";"), same(";"), same(";")},
             {SDL_SCANCODE_APOSTROPHE, KEY_APOSTROPHE, same("'"), same("'"), same("'")},
             {SDL_SCANCODE_3, KEY_3, same("3"), same("3"), same("3")},
             named(SDL_SCANCODE_RETURN, KEY_RETURN, "ｴﾝﾀｰ"),
             named(SDL_SCANCODE_KP_ENTER, KEY_PAD_ENTER, "ﾃﾝｷｰｴﾝﾀｰ"),
             named(SDL_SCANCODE_END, KEY_END, "ｴﾝﾄﾞ"),
             named(SDL_SCANCODE_PAGEDOWN, KEY_ROLL_UP, "ﾍﾟｰｼﾞﾀﾞｳﾝ"),
             named(SDL_SCANCODE_F12, KEY_F12, "ｴﾌ12"),
             named(SDL_SCANCODE_APPLICATION, KEY_MENU, "ﾒﾆｭｰ"),
         },
         {SDL_SCANCODE_INTERNATIONAL1, SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_INTERNATIONAL3,
          SDL_SCANCODE_INTERNATIONAL4, SDL_SCANCODE_INTERNATIONAL5, SDL_SCANCODE_LANG3, SDL_SCANCODE_F13}},
    };
}

// Adds the key names and the host's Caps Lock to the SDL fixture. Both belong to the keyboard in
// use: a test that changes keyboards has to load the names again and, if it uses switchCaps, start
// from a known hostCaps.
class KeyboardProfiles : public sdl_test::SdlKeyboardTest {
  protected:
    void loadNames(const KeyboardProfile& profile) {
        const char* dataDir = std::getenv("RAVIK_DATA_DIR");
        // A failed ASSERT returns from this helper, not from the test that called it, though the
        // test is still marked as failed.
        ASSERT_NE(dataDir, nullptr) << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
        // Starts from an empty table, so no name of the keyboard loaded before can stay behind and
        // hide a missing one.
        names = KeyNameTable{};
        const std::filesystem::path file =
            std::filesystem::path(dataDir) / profile.dataSubfolder() / "ravik.dat";
        // Zero is the loader's value for success.
        ASSERT_EQ(names.loadKeyNames(file.c_str()), 0) << file;
    }

    /// Presses and lets go of one key, with the host's Caps Lock as given.
    void tap(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
        // Both events carry the modifiers, because the host reports its Caps Lock with the release
        // as well as with the press.
        pushKey(scancode, true, mod);
        pushKey(scancode, false, mod);
    }

    /// Switches CAPS the way the keyboard does: SHIFT+英数 on the JIS keyboard; on the others
    /// Caps Lock, which the host reports in every event's modifiers (hostCaps).
    void switchCaps(KeyboardKind kind) {
        // SHIFT has to be down before 英数 and up again afterwards: 英数 alone is an ordinary key, and
        // a SHIFT left down would change the keys that follow.
        if (kind == KeyboardKind::JIS) {
            pushKey(SDL_SCANCODE_LSHIFT, true);
            tap(SDL_SCANCODE_CAPSLOCK);
            pushKey(SDL_SCANCODE_LSHIFT, false);
        } else {
            // Flipped before the tap, so that the Caps Lock event already carries the new state.
            // The events that follow must pass mod() too, since CAPS follows what the host
            // reports.
            hostCaps = !hostCaps;
            tap(SDL_SCANCODE_CAPSLOCK, mod());
        }
    }

    Uint16 mod() const { return hostCaps ? KMOD_CAPS : KMOD_NONE; }

    KeyNameTable names;
    // Stays false on the JIS keyboard, where switchCaps goes through the keys and the host's Caps
    // Lock has no say.
    bool hostCaps = false;
};

}  // namespace

TEST_F(KeyboardProfiles, EachPhysicalKeyIsReportedAndNamedAsItsKeyboardPrintsItInEveryLockState) {
    // Either of these may be null when its dictionary or table is not installed. The keys and
    // names are checked all the same, and the test reports itself as skipped at the end.
    auto reader = reading::loadShippedConverter();
    auto braille = platform::makeKanaBrailleTranslator();
    for (const Keyboard& board : keyboards()) {
        const KeyboardProfile& profile = KeyboardProfile::of(board.kind);
        SCOPED_TRACE(std::string(profile.name()));
        useKeyboard(board.kind);
        // The previous keyboard's rounds end with CAPS switched off, but after a failure they may
        // not; the reset keeps one keyboard from spoiling the next.
        hostCaps = false;
        loadNames(profile);
        for (const SDL_Scancode absent : board.absent) {
            // An absent key must leave the buffer empty. A key that slipped in would also be read
            // in place of the first one in the rows.
            tap(absent);
            EXPECT_FALSE(keys->hasKey()) << SDL_GetScancodeName(absent) << " is no key of this keyboard";
        }
        // The order of the states matters, as each one builds on the last: CAPS is switched on for
        // the second round and off again at the start of the third, which then turns カナ on.
        for (const char* state : {"off", "caps", "kana"}) {
            const std::string lock = state;
            if (lock == "caps") {
                switchCaps(board.kind);
            }
            if (lock == "kana") {
                switchCaps(board.kind);  // back off
                // On the US keyboard this key does nothing, so the third round there repeats the
                // unlocked state.
                tap(SDL_SCANCODE_INTERNATIONAL2);
            }
            EXPECT_EQ((keys->shiftStatus() & SHIFT_STATUS_CAPS) != 0, lock == "caps") << state;
            // With no カナ lock the bit has to stay clear even in the kana round.
            EXPECT_EQ((keys->shiftStatus() & SHIFT_STATUS_KANA) != 0, lock == "kana" && profile.hasKanaLock())
                << state;
            for (const Row& row : board.rows) {
                const Heard& expected = lock == "off" ? row.off : lock == "caps" ? row.caps : row.kana;
                const std::string what = std::string(SDL_GetScancodeName(row.scancode)) + " " + state;
                // The modifiers go with the key, or the host would seem to have let go of Caps
                // Lock and the row would be read without CAPS.
                tap(row.scancode, mod());
                // An ASSERT, because the next line reads the key from the buffer.
                ASSERT_TRUE(keys->hasKey()) << what;
                const KeyDataObj key = readKey(*keys);
                EXPECT_EQ(key.scanCode, row.reported) << what;
                // This follows the path to the learner: the key gives the text for the screen, and
                // the key's own part of that text gives the spoken name. Both are in Shift JIS and
                // are converted to UTF-8 for the comparison.
                const KeyText text = keyTextFor(key, names, profile);
                const std::string spoken = spokenKeyName(key, text.ownKey, names, profile);
                EXPECT_EQ(sjisToUtf8(text.drawn), expected.drawn) << what;
                EXPECT_EQ(sjisToUtf8(spoken), expected.spoken) << what;
                if (reader) {
                    // The reading itself is not compared; it is enough that the voice has
                    // something to say for the name.
                    EXPECT_FALSE(reader->toKana(spoken, reading::Encoding::ShiftJis).empty()) << what;
                }
                if (braille) {
                    EXPECT_FALSE(braille->translateSjis(spoken).empty()) << what << " has no braille";
                }
            }
            if (lock == "kana") {
                // The key is a toggle, so a second tap lets go of カナ before the next keyboard's
                // turn.
                tap(SDL_SCANCODE_INTERNATIONAL2);
            }
        }
    }
    // The skip comes after the loops, so everything that could be checked has been, and an earlier
    // failure still makes the test fail.
    if (!reader || !braille) {
        GTEST_SKIP() << "keys and names checked; the readings or braille were not, for want of the MeCab "
                        "dictionary or liblouis' Japanese table";
    }
}

TEST_F(KeyboardProfiles, SymbolsWithShiftAreTheKeyboardsOwn) {
    // The text drawn for a key pressed with SHIFT on one keyboard.
    struct Case {
        KeyboardKind kind;
        SDL_Scancode scancode;
        const char* drawn;
    };
    // The same scancode gives different characters by keyboard: SHIFT with 2 is a quotation mark
    // on the Japanese keyboards and @ on the US one. SHIFT with 0 has three outcomes: plain 0 on
    // the PC-9801, ) on the US keyboard, and on the JIS keyboard, where it types no character, the
    // combination itself as Shift+0.
    const Case cases[] = {
        {KeyboardKind::PC98, SDL_SCANCODE_2, "\""},
        {KeyboardKind::JIS, SDL_SCANCODE_2, "\""},
        {KeyboardKind::US, SDL_SCANCODE_2, "@"},
        {KeyboardKind::PC98, SDL_SCANCODE_EQUALS, "`"},
        {KeyboardKind::JIS, SDL_SCANCODE_EQUALS, "~"},
        {KeyboardKind::PC98, SDL_SCANCODE_LEFTBRACKET, "~"},
        {KeyboardKind::JIS, SDL_SCANCODE_LEFTBRACKET, "`"},
        {KeyboardKind::US, SDL_SCANCODE_EQUALS, "+"},
        {KeyboardKind::PC98, SDL_SCANCODE_0, "0"},
        {KeyboardKind::JIS, SDL_SCANCODE_0, "Shift+0"},
        {KeyboardKind::US, SDL_SCANCODE_0, ")"},
        {KeyboardKind::JIS, SDL_SCANCODE_INTERNATIONAL1, "_"},
        {KeyboardKind::US, SDL_SCANCODE_BACKSLASH, "|"},
        {KeyboardKind::US, SDL_SCANCODE_APOSTROPHE, "\""},
        {KeyboardKind::US, SDL_SCANCODE_GRAVE, "~"},
        {KeyboardKind::US, SDL_SCANCODE_6, "^"},
    };
    for (const Case& c : cases) {
        const KeyboardProfile& profile = KeyboardProfile::of(c.kind);
        useKeyboard(c.kind);
        loadNames(profile);
        pushKey(SDL_SCANCODE_LSHIFT, true);
        tap(c.scancode);
        pushKey(SDL_SCANCODE_LSHIFT, false);
        // SHIFT is already up when the key is read, so the result depends on the shift state being
        // taken when the key went down. The key must also be the first in the buffer, which shows
        // that SHIFT itself does not enter it.
        const KeyDataObj key = readKey(*keys);
        EXPECT_EQ(sjisToUtf8(keyTextFor(key, names, profile).drawn), c.drawn)
            << profile.name() << " Shift+" << SDL_GetScancodeName(c.scancode);
    }
}

TEST_F(KeyboardProfiles, EachKeyboardSwitchesItsLocksWithItsOwnKeys) {
    // JIS: 英数 alone is a key and leaves CAPS alone; SHIFT+英数 switches CAPS and is no key.
    useKeyboard(KeyboardKind::JIS);
    tap(SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);  // the host's own Caps Lock does not count
    // 英数 without SHIFT is reported as a key, and the CAPS bit stays clear although the event
    // carried the host's Caps Lock.
    ASSERT_TRUE(keys->hasKey());
    EXPECT_EQ(readKey(*keys).scanCode, pc_keys::KEY_EISU);
    EXPECT_EQ(keys->shiftStatus() & SHIFT_STATUS_CAPS, 0);
    switchCaps(KeyboardKind::JIS);
    // The switch is used up by the keyboard: the CAPS bit changes and nothing enters the buffer.
    EXPECT_FALSE(keys->hasKey());
    EXPECT_NE(keys->shiftStatus() & SHIFT_STATUS_CAPS, 0);
    // Scroll Lock is a key of its own there; カタカナ/ひらがな is the カナ lock.
    tap(SDL_SCANCODE_SCROLLLOCK);
    EXPECT_EQ(keys->shiftStatus() & SHIFT_STATUS_KANA, 0);
    // Reading the key also empties the buffer, so the check after the next tap is about カタカナ/ひらがな
    // alone.
    EXPECT_EQ(readKey(*keys).scanCode, pc_keys::KEY_SCROLL_LOCK);
    tap(SDL_SCANCODE_INTERNATIONAL2);
    EXPECT_NE(keys->shiftStatus() & SHIFT_STATUS_KANA, 0);
    EXPECT_FALSE(keys->hasKey());

    // The PC-9801 keyboard as before: Scroll Lock switches カナ, CAPS follows the host.
    useKeyboard(KeyboardKind::PC98);
    tap(SDL_SCANCODE_SCROLLLOCK);
    EXPECT_NE(keys->shiftStatus() & SHIFT_STATUS_KANA, 0);
    tap(SDL_SCANCODE_A, KMOD_CAPS);
    EXPECT_EQ(readKey(*keys).charCode, 0xC1);  // ﾁ: カナ over CAPS
    // Both bits are set at once. カナ decides the character, but CAPS is still recorded.
    EXPECT_NE(keys->shiftStatus() & SHIFT_STATUS_CAPS, 0);

    // US: no key switches a カナ lock; Caps Lock is CAPS.
    useKeyboard(KeyboardKind::US);
    for (const SDL_Scancode kanaKey :
         {SDL_SCANCODE_INTERNATIONAL2, SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_LANG3}) {
        tap(kanaKey);
        EXPECT_EQ(keys->shiftStatus() & SHIFT_STATUS_KANA, 0) << SDL_GetScancodeName(kanaKey);
    }
    // One of the keys just tried may be an ordinary key here and wait in the buffer; it is cleared
    // away so that the next checks see their own key.
    while (keys->hasKey()) {
        readKey(*keys);
    }
    tap(SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);
    EXPECT_FALSE(keys->hasKey());
    // CAPS is on because this event says so too, which gives a capital A.
    tap(SDL_SCANCODE_A, KMOD_CAPS);
    EXPECT_EQ(readKey(*keys).charCode, 'A');
}

// Goes through the whole range of SDL scancodes, so a mapping to a code that the keyboard's layout
// lacks is found whichever key it belongs to. Scancodes without a mapping are passed over.
TEST(KeyboardMaps, EveryKeyAScancodeReportsIsAKeyOfThatKeyboard) {
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS, KeyboardKind::US}) {
        const KeyboardLayout& layout = keyboardLayout(kind);
        for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
            if (const auto key = keyForScancode(kind, static_cast<SDL_Scancode>(scancode))) {
                EXPECT_TRUE(layout.hasKey(*key))
                    << layout.name() << ": " << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
            }
        }
    }
}

// In every lock state and with every shift key held, each key of a keyboard is heard, and shown
// on the braille display, differently from every other key of that keyboard; no two keys look
// alike on the screen either, but for a keypad key and the main key of the same character, which
// answer the same question by design.
TEST(KeyboardNames, NoTwoKeysOfOneKeyboardSoundOrLookAlike) {
    auto reader = reading::loadShippedConverter();
    if (reader == nullptr) {
        // Without the dictionary there are no readings to compare, so the whole test is skipped.
        // Braille is optional below and its absence drops just that part.
        GTEST_SKIP() << "the MeCab IPA dictionary is not installed at " << reading::IPADIC_UTF8_DIRECTORY;
    }
    auto braille = platform::makeKanaBrailleTranslator();
    const char* dataDir = std::getenv("RAVIK_DATA_DIR");
    ASSERT_NE(dataDir, nullptr);
    // SHIFT is tried with each lock state; CTRL and GRPH are tried on their own.
    const std::uint8_t states[] = {0,
                                   SHIFT_STATUS_SHIFT,
                                   SHIFT_STATUS_CAPS,
                                   SHIFT_STATUS_CAPS | SHIFT_STATUS_SHIFT,
                                   SHIFT_STATUS_KANA,
                                   SHIFT_STATUS_KANA | SHIFT_STATUS_SHIFT,
                                   SHIFT_STATUS_CTRL,
                                   SHIFT_STATUS_GRPH};
    // The keypad codes form one run from minus to period, except the separate Enter, which lies
    // outside it.
    const auto isKeypad = [](std::uint8_t code) {
        return (code >= pc98::KEY_PAD_MINUS && code <= pc98::KEY_PAD_PERIOD) ||
               code == pc_keys::KEY_PAD_ENTER;
    };
    for (const KeyboardKind kind : {KeyboardKind::PC98, KeyboardKind::JIS, KeyboardKind::US}) {
        const KeyboardProfile& profile = KeyboardProfile::of(kind);
        KeyNameTable names;
        ASSERT_EQ(names.loadKeyNames(
                      (std::filesystem::path(dataDir) / profile.dataSubfolder() / "ravik.dat").c_str()),
                  0);
        for (const std::uint8_t status : states) {
            // A カナ state cannot arise on a keyboard without that lock.
            if ((status & SHIFT_STATUS_KANA) != 0 && !profile.hasKanaLock()) {
                continue;
            }
            // Built anew for each state, so keys are compared within one state and not across
            // them. Each map goes from what the learner gets to the first key that gave it: heard
            // by reading, felt by braille cells, seen by the text on the screen.
            std::map<std::string, std::string_view> heard;
            std::map<reading::BrailleCells, std::string> felt;
            std::map<std::string, std::uint8_t> seen;
            for (const pc98::KeyInfo& info : profile.layout().allKeys()) {
                // Keys that do not enter the buffer are not announced as keys, so they have no
                // name to compare.
                if (!profile.layout().entersKeyBuffer(info.keyCode)) {
                    continue;
                }
                // The press is made from the layout directly, without SDL, which lets any key be
                // combined with any state.
                const KeyDataObj key = keyDataFor(profile.layout().keyPressFor(info.keyCode, status));
                const KeyText text = keyTextFor(key, names, profile);
                const std::string spoken = spokenKeyName(key, text.ownKey, names, profile);
                const std::string where =
                    std::string(profile.name()) + " status " + std::to_string(status) + ": ";
                // Compared by reading and not by spelling, because two names that are written
                // differently can still sound the same.
                const std::string kana = reader->toKana(spoken, reading::Encoding::ShiftJis);
                EXPECT_FALSE(kana.empty()) << where << info.label << " is not heard";
                // emplace leaves an existing entry alone and returns it, so a failure can name
                // both the present key and the one that had this reading first.
                const auto [other, added] = heard.emplace(kana, info.label);
                EXPECT_TRUE(added) << where << info.label << " and " << other->second << " are both heard as "
                                   << kana;
                if (braille) {
                    // liblouis' Japanese table gives some ASCII symbols one cell pattern (? and +
                    // with SHIFT, the kana ･ and ﾞ, % and p): a matter of the table, not of the
                    // keyboard. Every key the keyboard names or labels itself (all but the
                    // one-byte characters) is checked.
                    const auto [felt_, fresh] = felt.emplace(braille->translateSjis(spoken), text.drawn);
                    const auto oneByteCharacter = [](const std::string& drawn) { return drawn.size() == 1; };
                    // A clash is excused only if both keys show a single byte. One named key
                    // against one character still fails.
                    EXPECT_TRUE(fresh || (oneByteCharacter(text.drawn) && oneByteCharacter(felt_->second)))
                        << where << info.label << " and " << sjisToUtf8(felt_->second)
                        << " have the same braille";
                }
                const auto [shown, unseen] = seen.emplace(text.drawn, info.keyCode);
                if (!unseen) {
                    // Equal text is accepted if exactly one of the two is on the keypad, as with
                    // the two 1 keys. Two main keys or two keypad keys that look alike fail.
                    EXPECT_NE(isKeypad(shown->second), isKeypad(info.keyCode))
                        << where << info.label << " looks like key " << int(shown->second) << ": "
                        << sjisToUtf8(text.drawn);
                }
            }
        }
    }
}
