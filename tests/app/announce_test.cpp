/*
 * Checks what announcing one pressed key yields: the result code, the texts spoken, the name shown
 * and the panels drawn. A test puts a key and a shift status into the headless keyboard, calls
 * announceKey with an expected name or nullopt, then reads the hardware log, lastKeyText or the
 * framebuffer. Key names come from a ravik.dat that must be in place before loadKeyNames runs, so
 * a test wanting another table first makes a ScratchDirectory of its own. Two tests sweep the
 * whole keyboard through one shared helper and differ in how they render the speech.
 */
#include "app/key_announcer.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "devices/braille/braille_service.h"
#include "platform/pc98_keyboard.h"
#include "reading/reading_converter.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pc98 = platform::pc98;
using platform::SHIFT_STATUS_CAPS;
using platform::SHIFT_STATUS_CTRL;
using platform::SHIFT_STATUS_GRPH;
using platform::SHIFT_STATUS_KANA;
using platform::SHIFT_STATUS_SHIFT;

class AnnounceTest : public AppTest {
  protected:
    // The shipped table has to be copied before the names are loaded. The body runs after all
    // members are built, so announcer is constructed while names is still unloaded.
    AnnounceTest() : services(machine), console(hardware.keys), panels(console) {
        directory.copyShipped("ravik.dat");
        names.loadKeyNames();
    }

    // Clearing the log just before announcing means that spoken() afterwards returns this key's
    // texts alone, with nothing left from an earlier case. An expected value of nullopt means that
    // no question is being asked.
    std::int16_t announce(std::uint8_t key, std::uint8_t status, std::optional<std::string_view> expected) {
        hardware.keys.pressKey(key, status);
        hardware.log.clear();
        return announcer.announceKey(expected);
    }

    /// In each lock state a learner can be in, every key that enters the key buffer is announced
    /// and what is said for it is rendered (as read aloud, as brailled); no two keys of a state
    /// may render alike, and none as nothing.
    void expectNoTwoKeysAlike(const char* as,
                              const std::function<std::string(const std::string& sjis)>& render) {
        const struct {
            const char* name;
            std::uint8_t status;
        } states[] = {
            {"normal", 0},
            {"SHIFT", SHIFT_STATUS_SHIFT},
            {"CAPS", SHIFT_STATUS_CAPS},
            {"カナ", SHIFT_STATUS_KANA},
            {"カナ+SHIFT", SHIFT_STATUS_KANA | SHIFT_STATUS_SHIFT},
            {"CTRL", SHIFT_STATUS_CTRL},
            {"GRPH", platform::SHIFT_STATUS_GRPH},
        };
        for (const auto& state : states) {
            // A fresh map for each state: the same rendering may occur in two states, but not
            // twice within one.
            std::map<std::string, std::string_view> rendered;  // rendering → key
            for (const pc98::KeyInfo& key : pc98::allKeys()) {
                // Such a key would give announceKey nothing to take from the buffer, and the
                // fixture's wait hook throws KeysUsedUp when the keyboard has to wait.
                if (!pc98::entersKeyBuffer(key.keyCode)) {
                    continue;
                }
                announce(key.keyCode, state.status, std::nullopt);
                const std::vector<std::string> speech = spoken();
                // Guards the back() below, which is undefined on an empty vector. A failed ASSERT
                // returns from this helper, so the remaining keys and states go unchecked.
                ASSERT_FALSE(speech.empty()) << state.name << " " << key.label;
                // Modifier names are spoken first, as texts of their own, and the key comes last:
                // Shift+A gives "ｼﾌﾄ", "A" and only "A" is compared. The modifiers are the same
                // for the whole state and would not tell two keys apart.
                const std::string form = render(speech.back());
                EXPECT_FALSE(form.empty()) << state.name << ": " << key.label << " is not " << as;
                // emplace leaves an existing entry alone and returns it with added false, so other
                // is the earlier key with this rendering and the message can name both.
                const auto [other, added] = rendered.emplace(form, key.label);
                EXPECT_TRUE(added) << state.name << ": " << key.label << " and " << other->second
                                   << " are both " << as << " as " << form;
            }
        }
    }

    // Members are built in the order declared here, whatever the initializer list says: services
    // needs machine, panels needs console, and announcer needs panels and names. Keep each below
    // what it uses.
    platform::Machine machine = hardware.machine();
    ServiceObjects services;
    Console console;
    Panels panels;
    KeyNameTable names;
    KeyAnnouncer announcer{hardware.keys, panels, names};
};

// The answer is compared with the key's shown name, not with its speech: keypad 2 answers "2" yet
// says "ﾃﾝｷｰ 2", and Ctrl+A answers "^A" yet says "ｺﾝﾄﾛｰﾙ", "a". With nothing expected even a
// named key gives ANNOUNCE_WRONG. Order can differ too: Ctrl+Grph is spoken Ctrl first but written
// "Grph+^".
TEST_F(AnnounceTest, ResultFollowsNameExpectationAndShiftEsc) {
    const std::string esc(ESCAPE_KEY_NAME);
    struct Case {
        const char* what;
        std::uint8_t key;
        std::uint8_t status;
        // Owns its text, because sjis() returns a temporary that a string_view here would outlive.
        std::optional<std::string> expected;
        std::int16_t result;
        std::vector<std::string> speech;
    };
    const Case cases[] = {
        {"named key, nothing expected", pc98::KEY_RETURN, 0, std::nullopt, ANNOUNCE_WRONG, {sjis("ﾘﾀｰﾝ")}},
        {"named key as expected", pc98::KEY_RETURN, 0, sjis("ﾘﾀｰﾝ"), ANNOUNCE_RIGHT, {sjis("ﾘﾀｰﾝ")}},
        {"plain ESC answers an escape question", pc98::KEY_ESC, 0, esc, ANNOUNCE_RIGHT, {esc}},
        {"Shift+ESC aborts even when escape is expected",
         pc98::KEY_ESC,
         SHIFT_STATUS_SHIFT,
         esc,
         ANNOUNCE_ABORT,
         {sjis("ｼﾌﾄ"), esc}},
        {"Shift+ESC aborts practice",
         pc98::KEY_ESC,
         SHIFT_STATUS_SHIFT,
         std::nullopt,
         ANNOUNCE_ABORT,
         {sjis("ｼﾌﾄ"), esc}},
        {"unnamed printable key is its character", pc98::KEY_A, 0, std::string("a"), ANNOUNCE_RIGHT, {"a"}},
        {"the character counts, not the key",
         pc98::KEY_A,
         SHIFT_STATUS_SHIFT,
         std::string("a"),
         ANNOUNCE_WRONG,
         {sjis("ｼﾌﾄ"), "A"}},
        // A key without a name or a printable character is named by its own key with the shift
        // keys held, spoken as the key alone after their names.
        {"Ctrl+A is ^A",
         pc98::KEY_A,
         SHIFT_STATUS_CTRL,
         std::string("^A"),
         ANNOUNCE_RIGHT,
         {sjis("ｺﾝﾄﾛｰﾙ"), "a"}},
        {"Ctrl+A does not answer ^",
         pc98::KEY_A,
         SHIFT_STATUS_CTRL,
         std::string("^"),
         ANNOUNCE_WRONG,
         {sjis("ｺﾝﾄﾛｰﾙ"), "a"}},
        {"Ctrl+^ is ^^",
         pc98::KEY_CARET,
         SHIFT_STATUS_CTRL,
         std::string("^^"),
         ANNOUNCE_RIGHT,
         {sjis("ｺﾝﾄﾛｰﾙ"), "^"}},
        {"Grph+A",
         pc98::KEY_A,
         SHIFT_STATUS_GRPH,
         std::string("Grph+A"),
         ANNOUNCE_RIGHT,
         {sjis("ｸﾞﾗﾌ"), "a"}},
        {"Grph+A is not Shift+A",
         pc98::KEY_A,
         SHIFT_STATUS_GRPH,
         std::string("A"),
         ANNOUNCE_WRONG,
         {sjis("ｸﾞﾗﾌ"), "a"}},
        {"Shift+f1 by the name of f1",
         pc98::KEY_F1,
         SHIFT_STATUS_SHIFT,
         sjis("Shift+ｴﾌ1"),
         ANNOUNCE_RIGHT,
         {sjis("ｼﾌﾄ"), sjis("ｴﾌ1")}},
        {"Ctrl+f10",
         pc98::KEY_F10,
         SHIFT_STATUS_CTRL,
         sjis("^ｴﾌ10"),
         ANNOUNCE_RIGHT,
         {sjis("ｺﾝﾄﾛｰﾙ"), sjis("ｴﾌ10")}},
        {"Ctrl+Grph with a keypad key",
         pc98::KEY_PAD_1,
         SHIFT_STATUS_CTRL | SHIFT_STATUS_GRPH,
         sjis("Grph+^テンキー 1"),
         ANNOUNCE_RIGHT,
         {sjis("ｺﾝﾄﾛｰﾙ"), sjis("ｸﾞﾗﾌ"), sjis("ﾃﾝｷｰ 1")}},
        {"the _ key alone types nothing", pc98::KEY_UNDERSCORE, 0, std::string("_"), ANNOUNCE_RIGHT, {"_"}},
        {"Ctrl+Grph+SPACE outside a question is announced",
         pc98::KEY_SPACE,
         SHIFT_STATUS_CTRL | SHIFT_STATUS_GRPH,
         std::nullopt,
         ANNOUNCE_WRONG,
         {sjis("ｺﾝﾄﾛｰﾙ"), sjis("ｸﾞﾗﾌ"), sjis("ｽﾍﾟｰｽ")}},
        {"Ctrl+Grph+SPACE asks for the question again",
         pc98::KEY_SPACE,
         SHIFT_STATUS_CTRL | SHIFT_STATUS_GRPH,
         sjis("ｽﾍﾟｰｽ"),
         ANNOUNCE_REPEAT,
         {}},
        {"with Shift and a lock too",
         pc98::KEY_SPACE,
         SHIFT_STATUS_CTRL | SHIFT_STATUS_GRPH | SHIFT_STATUS_SHIFT | SHIFT_STATUS_KANA,
         std::string("a"),
         ANNOUNCE_REPEAT,
         {}},
        {"Ctrl+SPACE answers SPACE",
         pc98::KEY_SPACE,
         SHIFT_STATUS_CTRL,
         sjis("ｽﾍﾟｰｽ"),
         ANNOUNCE_RIGHT,
         {sjis("ｺﾝﾄﾛｰﾙ"), sjis("ｽﾍﾟｰｽ")}},
        {"keypad key says so", pc98::KEY_PAD_2, 0, std::string("2"), ANNOUNCE_RIGHT, {sjis("ﾃﾝｷｰ 2")}},
        {"caps lock shows silently", pc98::KEY_A, SHIFT_STATUS_CAPS, std::string("A"), ANNOUNCE_RIGHT, {"A"}},
        {"kana lock gives the kana", pc98::KEY_3, SHIFT_STATUS_KANA, sjis("ｱ"), ANNOUNCE_RIGHT, {sjis("ｱ")}},
    };
    for (const auto& c : cases) {
        // Keeps "nothing expected" apart from an expected text. The view points into the case
        // table, which outlives the call.
        const auto expected = c.expected ? std::optional<std::string_view>(*c.expected) : std::nullopt;
        EXPECT_EQ(announce(c.key, c.status, expected), c.result) << c.what;
        // Read after announce, which clears the log and then fills it. The whole list must match,
        // so an extra, missing or reordered text fails.
        EXPECT_EQ(spoken(), c.speech) << c.what;
    }
}

// In every lock state a learner can be in, each key of the keyboard is heard differently from
// every other: what the announcer speaks for it, read as the built-in voice and
// speech-dispatcher are given it.
TEST_F(AnnounceTest, NoTwoKeysSoundAlikeInAnyLockState) {
    auto reader = reading::loadShippedConverter();
    // GTEST_SKIP returns from the test body, so reader is not null where the lambda below uses it.
    if (reader == nullptr) {
        GTEST_SKIP() << "the MeCab IPA dictionary is not installed at " << reading::IPADIC_UTF8_DIRECTORY;
    }
    expectNoTwoKeysAlike(
        "heard", [&](const std::string& sjis) { return reader->toKana(sjis, reading::Encoding::ShiftJis); });
}

// The same for the braille line: each key's name is written so that no two keys of a lock
// state look alike on the display (a sign braille gives two keys, + and ? both ⠢, is written by
// its name).
TEST_F(AnnounceTest, NoTwoKeysLookAlikeInAnyLockState) {
    // Testing for the table first separates two outcomes: a missing table skips the test, while a
    // translator that cannot be made although the table is there fails it.
    if (!std::filesystem::exists(reading::JAPANESE_BRAILLE_TABLE)) {
        GTEST_SKIP() << "liblouis' Japanese table is not installed (package liblouis-data)";
    }
    auto translator = platform::makeKanaBrailleTranslator();
    ASSERT_NE(translator, nullptr);
    expectNoTwoKeysAlike(
        "shown", [&](const std::string& sjis) { return reading::dotsText(translator->translateSjis(sjis)); });
}

// Gives the escape name to key code 0x1D, the A key, and leaves ESC unnamed. Shift+A then aborts
// and Shift+ESC does not: while the table holds an escape name, the name decides.
TEST_F(AnnounceTest, AbortNeedsTheEscapeNameNotTheEscapeKey) {
    ScratchDirectory other;
    other.write("ravik.dat", "0x1D a b c d " + std::string(ESCAPE_KEY_NAME) + "\n");
    KeyNameTable renamed;
    renamed.loadKeyNames();
    KeyAnnouncer withRenamed(hardware.keys, panels, renamed);
    // Pressed directly, since the announce helper would use the fixture's announcer and its
    // shipped names.
    hardware.keys.pressKey(pc98::KEY_A, SHIFT_STATUS_SHIFT);
    EXPECT_EQ(withRenamed.announceKey(std::nullopt), ANNOUNCE_ABORT);
    hardware.keys.pressKey(pc98::KEY_ESC, SHIFT_STATUS_SHIFT);  // shown as "Shift+ESC": no way out here
    EXPECT_EQ(withRenamed.announceKey(std::nullopt), ANNOUNCE_WRONG);
}

// Counterpart of the test above: when no escape name is loaded, the ESC key itself has to abort
// with Shift, or the learner could not leave.
TEST_F(AnnounceTest, WithoutAnEscapeNameShiftEscStillLeaves) {
    ScratchDirectory other;  // no ravik.dat at all
    KeyNameTable empty;
    EXPECT_EQ(empty.loadKeyNames(), -1);
    KeyAnnouncer withoutTable(hardware.keys, panels, empty);
    hardware.keys.pressKey(pc98::KEY_ESC, SHIFT_STATUS_SHIFT);
    EXPECT_EQ(withoutTable.announceKey(std::nullopt), ANNOUNCE_ABORT);
    // Without names a key is its key-top label: ESC, not the "^" of every control code.
    hardware.keys.pressKey(pc98::KEY_ESC, 0);
    EXPECT_EQ(withoutTable.announceKey(std::string_view("ESC")), ANNOUNCE_RIGHT);
    hardware.keys.pressKey(pc98::KEY_RETURN, 0);
    EXPECT_EQ(withoutTable.announceKey(std::string_view("^")), ANNOUNCE_WRONG);
}

// The same pixels are read in both modes. The key panel's frame, colour 3, starts at x 320 - 100 =
// 220 in practice and at x 320 in the challenge, where x 220 must be back to 0.
TEST_F(AnnounceTest, KeyPanelSitsFurtherLeftInPractice) {
    const auto& fb = hardware.screen.framebuffer();
    announcer.announceMode = AnnounceMode::MODE_PRACTICE;
    announce(pc98::KEY_RETURN, SHIFT_STATUS_SHIFT, std::nullopt);
    EXPECT_EQ(fb.at(220, 40), 3) << "named key panel's frame at 320 - 100";
    EXPECT_EQ(fb.at(220, 250), 3) << "Shift panel's frame";
    EXPECT_EQ(fb.at(538, 239), 1) << "inside the panel, beside its grid";

    announcer.announceMode = AnnounceMode::MODE_CHALLENGE;
    announce(pc98::KEY_A, 0, std::nullopt);
    EXPECT_EQ(fb.at(220, 40), 0) << "the practice panels are gone";
    EXPECT_EQ(fb.at(220, 250), 0);
    EXPECT_EQ(fb.at(320, 40), 3) << "narrow key panel at the right half";
    // The frame's last column is 450, as 451 is already background, so the panel covers x 320 to
    // 450, 131 pixels.
    EXPECT_EQ(fb.at(450, 240), 3);
    EXPECT_EQ(fb.at(451, 240), 0);
}

// On a PC keyboard the modifier panels and the names of chords say Alt, as its key top does,
// and the keys are named by the keyboard's own table.
TEST_F(AnnounceTest, APcKeyboardsModifiersAreSaidInItsOwnWords) {
    const keyboard::KeyboardProfile& jis = keyboard::KeyboardProfile::of(platform::KeyboardKind::JIS);
    ScratchDirectory folder;
    folder.write("ravik.dat", "0x57 End - - - " + sjis("ｴﾝﾄﾞ") + "\n");
    KeyNameTable jisNames;
    ASSERT_EQ(jisNames.loadKeyNames(), 0);
    // The panels and the announcer each take the profile; the fixture's own were built without it
    // and cannot be used here.
    Panels jisPanels(console, settings::ColourSet::Classic, false, jis);
    KeyAnnouncer jisAnnouncer(hardware.keys, jisPanels, jisNames, jis);
    struct Case {
        std::uint8_t key;
        std::uint8_t status;
        std::string shown;
        std::vector<std::string> speech;
    };
    // Only End is in the loaded table, so the other names come from elsewhere. Shift+End is shown
    // as plain "ｴﾝﾄﾞ" although the shift is spoken, whereas Alt becomes part of the shown name.
    const Case cases[] = {
        {pc98::KEY_A, SHIFT_STATUS_GRPH, "Alt+A", {sjis("ｵﾙﾄ"), "a"}},
        {platform::pc_keys::KEY_END, 0, sjis("ｴﾝﾄﾞ"), {sjis("ｴﾝﾄﾞ")}},
        {platform::pc_keys::KEY_END, SHIFT_STATUS_SHIFT, sjis("ｴﾝﾄﾞ"), {sjis("ｼﾌﾄ"), sjis("ｴﾝﾄﾞ")}},
        {pc98::KEY_UNDERSCORE, 0, sjis("＼"), {sjis("＼")}},
    };
    for (const Case& c : cases) {
        hardware.keys.pressKey(c.key, c.status);
        hardware.log.clear();
        jisAnnouncer.announceKey(std::nullopt);
        // lastKeyText belongs to the latest announceKey call, so it is read before the next key.
        // The result code is not checked here: nothing is expected of the learner.
        EXPECT_EQ(jisAnnouncer.lastKeyText(), c.shown);
        EXPECT_EQ(spoken(), c.speech) << platform::sjisToUtf8(c.shown);
    }
}
