/*
 * Queues presses in a HeadlessKeyboard and takes them back with waitKey(), checking the codes of
 * the entries and the shift status that goes with them. shiftStatus() follows the key last taken,
 * not the key last pressed, so it has to be read before the next waitKey(). Locks carry over to
 * later presses, while the shift keys passed to pressKey() count for that press alone.
 */
#include "devices/headless/headless_keyboard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/pc98_keyboard.h"

using namespace platform;
using namespace platform::pc98;

namespace {
// Leaves out the shift status that a KeyPress also carries, so expected entries need only two
// codes. Argument-dependent lookup does not find this operator from inside gtest's EXPECT_EQ,
// hence EXPECT_TRUE with ==.
bool operator==(KeyPress a, KeyPress b) {
    return a.scanCode == b.scanCode && a.charCode == b.charCode;
}
}  // namespace

TEST(HeadlessKeyboard, PressesMakeTheBiosEntriesAndKeepTheirShiftStatus) {
    HeadlessKeyboard keys;
    keys.pressKey(KEY_A);
    keys.pressKey(KEY_A, SHIFT_STATUS_SHIFT);
    keys.pressKey(KEY_F1 + 2, SHIFT_STATUS_SHIFT);
    keys.pressKey(KEY_C, SHIFT_STATUS_CTRL);
    ASSERT_EQ(keys.pending(), 4u);

    EXPECT_TRUE(keys.waitKey() == (KeyPress{KEY_A, 'a'}));
    EXPECT_EQ(keys.shiftStatus(), 0);
    EXPECT_TRUE(keys.waitKey() == (KeyPress{KEY_A, 'A'}));
    EXPECT_EQ(keys.shiftStatus(), SHIFT_STATUS_SHIFT);
    // SHIFT changes the scan code itself here: KEY_F1 + 2 was pressed, 0x84 comes out, with no
    // character.
    EXPECT_TRUE(keys.waitKey() == (KeyPress{0x84, 0x00}));  // SHIFT+f3
    // CTRL keeps the low five bits of the letter: 'C' is 0x43, which leaves 0x03.
    EXPECT_TRUE(keys.waitKey() == (KeyPress{KEY_C, 0x03}));
    EXPECT_EQ(keys.shiftStatus(), SHIFT_STATUS_CTRL);
    EXPECT_FALSE(keys.hasKey());
}

TEST(HeadlessKeyboard, ShiftKeysAndLocksEnterNothingAndLocksToggle) {
    HeadlessKeyboard keys;
    for (const std::uint8_t key : {KEY_SHIFT, KEY_CTRL, KEY_GRPH, KEY_STOP, KEY_COPY}) {
        keys.pressKey(key);
    }
    EXPECT_FALSE(keys.hasKey());

    // The three A presses meet kana on, then caps alone, then no lock. Both locks are off again
    // before the first key is taken, so the statuses below must have been stored with each press.
    keys.pressKey(KEY_KANA);
    keys.pressKey(KEY_A);
    keys.pressKey(KEY_CAPS);
    keys.pressKey(KEY_KANA);
    keys.pressKey(KEY_A);
    keys.pressKey(KEY_CAPS);
    keys.pressKey(KEY_A);
    ASSERT_EQ(keys.pending(), 3u);
    EXPECT_EQ(keys.waitKey().charCode, 0xC1);  // ﾁ
    EXPECT_EQ(keys.shiftStatus(), SHIFT_STATUS_KANA);
    EXPECT_EQ(keys.waitKey().charCode, 'A');
    EXPECT_EQ(keys.shiftStatus(), SHIFT_STATUS_CAPS);
    EXPECT_EQ(keys.waitKey().charCode, 'a');
    EXPECT_EQ(keys.shiftStatus(), 0);
}

TEST(HeadlessKeyboard, ReportsTheStatusOfTheKeyTakenUntilShiftKeysAreReleased) {
    HeadlessKeyboard keys;
    keys.setLocks(true, false);
    keys.pressKey(KEY_B, SHIFT_STATUS_SHIFT | SHIFT_STATUS_GRPH);
    keys.pressKey(KEY_B);
    EXPECT_EQ(keys.shiftStatus(), 0);  // nothing taken yet
    keys.waitKey();
    EXPECT_EQ(keys.shiftStatus(), SHIFT_STATUS_SHIFT | SHIFT_STATUS_GRPH | SHIFT_STATUS_CAPS);
    // Drops SHIFT and GRPH but leaves the CAPS lock and the second B, still waiting in the buffer.
    keys.releaseShiftKeys();
    EXPECT_EQ(keys.shiftStatus(), SHIFT_STATUS_CAPS);
    EXPECT_EQ(keys.waitKey().charCode, 'B');
}

TEST(HeadlessKeyboard, TypesTextWithTheKeysThatMakeIt) {
    HeadlessKeyboard keys;
    keys.typeText("a1!Z\x1B");
    const KeyPress expected[] = {{KEY_A, 'a'}, {KEY_1, '1'}, {KEY_1, '!'}, {KEY_Z, 'Z'}, {KEY_ESC, 0x1B}};
    const std::uint8_t status[] = {0, 0, SHIFT_STATUS_SHIFT, SHIFT_STATUS_SHIFT, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(keys.waitKey() == expected[i]) << i;
        EXPECT_EQ(keys.shiftStatus(), status[i]) << i;
    }
    keys.setLocks(false, true);
    // Both kana are on KEY_3; only SHIFT tells them apart.
    keys.typeText("\xB1\xA7");  // ｱ ｧ
    EXPECT_TRUE(keys.waitKey() == (KeyPress{KEY_3, 0xB1}));
    EXPECT_TRUE(keys.waitKey() == (KeyPress{KEY_3, 0xA7}));
    EXPECT_EQ(keys.shiftStatus(), SHIFT_STATUS_KANA | SHIFT_STATUS_SHIFT);
    EXPECT_THROW(keys.typeChar('a'), std::invalid_argument);  // no letters under カナ
}

TEST(HeadlessKeyboard, RawPressesEnterAsGiven) {
    HeadlessKeyboard keys;
    keys.pressRaw({0x1C, '5'}, SHIFT_STATUS_CTRL);
    EXPECT_TRUE(keys.waitKey() == (KeyPress{0x1C, '5'}));
    EXPECT_EQ(keys.shiftStatus(), SHIFT_STATUS_CTRL);
}

TEST(HeadlessKeyboard, WaitingOnAnEmptyBufferAsksTheHookOrFailsClearly) {
    HeadlessKeyboard keys;
    EXPECT_THROW(keys.waitKey(), std::logic_error);

    int calls = 0;
    // The hook runs once per wait on an empty buffer and must press a key before it returns, or
    // waitKey() throws.
    keys.setWaitHook([&](HeadlessKeyboard& k) {
        ++calls;
        if (calls == 1) {
            k.pressKey(KEY_Q);
        }
    });
    keys.pressKey(KEY_W);
    EXPECT_EQ(keys.waitKey().charCode, 'w');  // a key was waiting: the hook is not asked
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(keys.waitKey().charCode, 'q');
    EXPECT_EQ(calls, 1);
    EXPECT_THROW(keys.waitKey(), std::logic_error);  // the hook pressed nothing
    EXPECT_EQ(calls, 2);

    // An exception from the hook leaves waitKey() unchanged, so a hook can end a run with its own
    // type.
    struct EndOfScript {};
    keys.setWaitHook([](HeadlessKeyboard&) { throw EndOfScript{}; });
    EXPECT_THROW(keys.waitKey(), EndOfScript);
}
