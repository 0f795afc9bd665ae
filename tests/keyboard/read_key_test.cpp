#include "keyboard/read_key.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "devices/headless/headless_keyboard.h"
#include "platform/break_checking.h"
#include "platform/pc98_keyboard.h"

using namespace platform;

namespace {

/// A keyboard whose shift status changes when the key is taken, and that records what the
/// break-checking flag was while the reader waited.
class ObservedKeys final : public KeyBuffer {
  public:
    /// The status the key was pressed with, and the keyboard's status once it is taken.
    std::uint8_t statusBefore = 0;
    std::uint8_t statusAfter = 0;
    bool breakCheckingWhileWaiting = true;
    bool throwOnWait = false;

    KeyPress waitKey() override {
        breakCheckingWhileWaiting = breakChecking();
        if (throwOnWait) {
            throw std::runtime_error("closed");
        }
        current_ = statusAfter;
        return {pc98::KEY_A, 'A', statusBefore};
    }
    bool hasKey() override { return true; }
    std::uint8_t shiftStatus() override { return current_; }

  private:
    std::uint8_t current_ = statusBefore;
};

class ReadKeyBreakChecking : public ::testing::Test {
  protected:
    void TearDown() override { setBreakChecking(saved_); }

  private:
    bool saved_ = breakChecking();
};

}  // namespace

TEST(ReadKey, MapsShiftStatusToModifierBits) {
    struct Case {
        std::uint8_t shiftStatus;
        std::uint8_t modifiers;
    };
    const Case cases[] = {
        {0x00, 0x00},
        {SHIFT_STATUS_SHIFT, MOD_SHIFT_1 | MOD_SHIFT_2},
        {SHIFT_STATUS_CAPS, MOD_CAPS},
        {SHIFT_STATUS_KANA, MOD_KANA},
        {SHIFT_STATUS_GRPH, MOD_GRPH},
        {SHIFT_STATUS_CTRL, MOD_CTRL},
        {SHIFT_STATUS_CTRL | SHIFT_STATUS_GRPH, 0x0C},
        {SHIFT_STATUS_CTRL | SHIFT_STATUS_GRPH | SHIFT_STATUS_CAPS | SHIFT_STATUS_KANA, 0x3C},
        {0x1F, 0x3F},
        {0xE0, 0x00},  // bits 5 to 7 are ignored
        {0xE1, 0x03},
    };
    for (const Case& c : cases) {
        HeadlessKeyboard keys;
        keys.pressRaw({0x1D, 'a'}, c.shiftStatus);
        const KeyDataObj key = readKey(keys);
        EXPECT_EQ(key.scanCode, 0x1D);
        EXPECT_EQ(key.charCode, 'a');
        EXPECT_EQ(key.modifiers, c.modifiers) << "status " << int{c.shiftStatus};
    }
}

TEST(ReadKey, ReturnsTheKeyAsTheKeyboardMadeIt) {
    HeadlessKeyboard keys;
    keys.setLocks(false, true);
    keys.pressKey(pc98::KEY_3, SHIFT_STATUS_SHIFT);
    const KeyDataObj key = readKey(keys);
    EXPECT_EQ(key.scanCode, pc98::KEY_3);
    EXPECT_EQ(key.charCode, 0xA7);  // ｧ
    EXPECT_EQ(key.modifiers, MOD_SHIFT_1 | MOD_SHIFT_2 | MOD_KANA);
}

TEST(ReadKey, KeepsTheShiftStatusTheKeyWasPressedWith) {
    // Pressed with SHIFT, read after SHIFT was let go: still Shift, as the learner made it.
    ObservedKeys released;
    released.statusBefore = SHIFT_STATUS_SHIFT;
    released.statusAfter = SHIFT_STATUS_CAPS;
    EXPECT_EQ(readKey(released).modifiers, MOD_SHIFT_1 | MOD_SHIFT_2);

    // SHIFT pressed only after the key: not part of the key.
    ObservedKeys pressedLater;
    pressedLater.statusAfter = SHIFT_STATUS_SHIFT;
    EXPECT_EQ(readKey(pressedLater).modifiers, 0);

    HeadlessKeyboard keys;
    keys.pressKey(pc98::KEY_ESC, SHIFT_STATUS_SHIFT);
    keys.releaseShiftKeys();
    EXPECT_EQ(readKey(keys).modifiers, MOD_SHIFT_1 | MOD_SHIFT_2);
}

TEST_F(ReadKeyBreakChecking, BreakCheckingIsOffWhileWaitingAndPutBackAfter) {
    for (const bool before : {true, false}) {
        setBreakChecking(before);
        ObservedKeys keys;
        readKey(keys);
        EXPECT_FALSE(keys.breakCheckingWhileWaiting);
        EXPECT_EQ(breakChecking(), before);
    }
}

TEST_F(ReadKeyBreakChecking, BreakCheckingIsPutBackWhenTheWaitEndsByAnException) {
    setBreakChecking(true);
    ObservedKeys keys;
    keys.throwOnWait = true;
    EXPECT_THROW(readKey(keys), std::runtime_error);
    EXPECT_TRUE(breakChecking());
}
