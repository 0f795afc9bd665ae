// The real window and keyboard under SDL's dummy video driver: no X server needed. Key events are
// pushed into SDL's queue as the host keyboard would deliver them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "devices/sdl/sdl_key_buffer.h"
#include "devices/sdl/sdl_window.h"
#include "platform/pc98_keyboard.h"
#include "tests/sdl/sdl_keyboard_fixture.h"

using namespace platform;
using namespace platform::pc98;

namespace {

using sdl_test::pushKey;

// Only queues the press and the release; the key buffer sees them when a later call handles
// events. Both carry the same mod, which is how a test states the host's lock state.
void tap(SDL_Scancode scancode, Uint16 mod = KMOD_NONE) {
    pushKey(scancode, true, mod);
    pushKey(scancode, false, mod);
}

// Fields not set here stay zero, the window ID included, so the tests rely on the event being
// handled without a matching ID.
void pushWindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Compares the two codes and nothing else in a KeyPress. Being a function, it accepts a braced
// pair such as {KEY_A, 'a'}, which EXPECT_EQ cannot take as an argument.
bool same(KeyPress a, KeyPress b) {
    return a.scanCode == b.scanCode && a.charCode == b.charCode;
}

class SdlWindowTest : public sdl_test::SdlKeyboardTest {};

}  // namespace

TEST_F(SdlWindowTest, KeysEnterTheBufferWithPc98CodesNotTheHostLayout) {
    EXPECT_EQ(std::string(window->videoDriver()), "dummy");
    EXPECT_EQ(SDL_IsTextInputActive(), SDL_FALSE);
    EXPECT_FALSE(keys->hasKey());

    tap(SDL_SCANCODE_A);
    tap(SDL_SCANCODE_LEFTBRACKET);  // @ on a Japanese keyboard, whatever the host's layout says
    tap(SDL_SCANCODE_F1);
    EXPECT_TRUE(keys->hasKey());
    EXPECT_TRUE(same(keys->waitKey(), {KEY_A, 'a'}));
    EXPECT_TRUE(same(keys->waitKey(), {KEY_AT, '@'}));
    // Function keys have no character, so the scan code alone tells them apart.
    EXPECT_TRUE(same(keys->waitKey(), {KEY_F1, 0x00}));
    EXPECT_FALSE(keys->hasKey());
}

TEST_F(SdlWindowTest, ShiftKeysSetTheStatusOnlyWhileHeld) {
    pushKey(SDL_SCANCODE_LSHIFT, true);
    tap(SDL_SCANCODE_A);
    tap(SDL_SCANCODE_F3);
    EXPECT_TRUE(same(keys->waitKey(), {KEY_A, 'A'}));
    EXPECT_EQ(keys->shiftStatus(), SHIFT_STATUS_SHIFT);
    // Shift changes the scan code of a function key itself, while a shifted letter keeps its scan
    // code and changes only its character.
    EXPECT_TRUE(same(keys->waitKey(), {0x84, 0x00}));  // SHIFT+f3
    pushKey(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(keys->shiftStatus(), 0);
    EXPECT_FALSE(keys->hasKey());

    pushKey(SDL_SCANCODE_LALT, true);
    pushKey(SDL_SCANCODE_RCTRL, true);
    // With GRPH and CTRL both down the key gets the single CTRL code, yet the status below still
    // reports both bits.
    tap(SDL_SCANCODE_F2);
    EXPECT_TRUE(same(keys->waitKey(), {0x93, 0x00}));  // CTRL+f2
    EXPECT_EQ(keys->shiftStatus(), SHIFT_STATUS_GRPH | SHIFT_STATUS_CTRL);
    pushKey(SDL_SCANCODE_RCTRL, false);
    EXPECT_EQ(keys->shiftStatus(), SHIFT_STATUS_GRPH);
    // Keys let go while the window had no focus are forgotten, not stuck.
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(keys->shiftStatus(), 0);
}

TEST_F(SdlWindowTest, CapsFollowsTheHostCapsLockAndKanaLockToggles) {
    // Caps is taken from the mod of the event, not from counting presses: KMOD_CAPS turns it on
    // here, and the later tap without it turns it off.
    tap(SDL_SCANCODE_CAPSLOCK, KMOD_CAPS);
    EXPECT_FALSE(keys->hasKey());
    EXPECT_EQ(keys->shiftStatus(), SHIFT_STATUS_CAPS);
    tap(SDL_SCANCODE_B, KMOD_CAPS);
    EXPECT_TRUE(same(keys->waitKey(), {KEY_B, 'B'}));
    tap(SDL_SCANCODE_CAPSLOCK);
    EXPECT_EQ(keys->shiftStatus(), 0);

    // Kana has no host state to follow, so each press flips it. Scroll Lock and INTERNATIONAL2
    // work the same lock: one sets it here and the other clears it below.
    tap(SDL_SCANCODE_SCROLLLOCK);
    EXPECT_EQ(keys->shiftStatus(), SHIFT_STATUS_KANA);
    tap(SDL_SCANCODE_A);
    tap(SDL_SCANCODE_INTERNATIONAL1);
    tap(SDL_SCANCODE_INTERNATIONAL2);  // カタカナ/ひらがな: the lock goes off again
    tap(SDL_SCANCODE_A);
    // The characters follow the lock as it stood at each key's place in the queue, so the two A
    // presses give 0xC1 and then 'a' although they are read together.
    EXPECT_TRUE(same(keys->waitKey(), {KEY_A, 0xC1}));           // ﾁ
    EXPECT_TRUE(same(keys->waitKey(), {KEY_UNDERSCORE, 0xDB}));  // ﾛ
    EXPECT_TRUE(same(keys->waitKey(), {KEY_A, 'a'}));
    EXPECT_EQ(keys->shiftStatus(), 0);
}

// Pause and Print Screen do map to PC-9801 keys, STOP and COPY, but those put nothing in the
// buffer. The other two have no key code at all.
TEST_F(SdlWindowTest, StopCopyAndKeysWithoutPc98CounterpartEnterNothing) {
    tap(SDL_SCANCODE_PAUSE);
    tap(SDL_SCANCODE_PRINTSCREEN);
    tap(SDL_SCANCODE_LGUI);
    tap(SDL_SCANCODE_NUMLOCKCLEAR);
    EXPECT_FALSE(keys->hasKey());
}

TEST_F(SdlWindowTest, BufferHoldsSixteenPressesAndDropsTheRest) {
    int heard = 0;
    keys->setKeyPressListener([&](const KeyPress&) { ++heard; });
    const SDL_Scancode letters[] = {SDL_SCANCODE_A, SDL_SCANCODE_B, SDL_SCANCODE_C, SDL_SCANCODE_D};
    for (int i = 0; i < 20; ++i) {
        tap(letters[i % 4]);
    }
    EXPECT_TRUE(keys->hasKey());
    // The listener hears only presses that enter the buffer, so the four beyond sixteen are not
    // counted.
    EXPECT_EQ(heard, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(keys->waitKey().charCode, 'a' + i % 4) << i;
    }
    EXPECT_FALSE(keys->hasKey());
}

TEST_F(SdlWindowTest, HeldKeyRepeatsOnlyIntoAnEmptyBuffer) {
    int heard = 0;
    keys->setKeyPressListener([&](const KeyPress&) { ++heard; });
    pushKey(SDL_SCANCODE_J, true);
    // The first press already fills a place and nothing is read in between, so all five repeats
    // are dropped.
    for (int i = 0; i < 5; ++i) {
        pushKey(SDL_SCANCODE_J, true, KMOD_NONE, true);
    }
    EXPECT_TRUE(keys->hasKey());
    EXPECT_EQ(keys->waitKey().charCode, 'j');
    EXPECT_FALSE(keys->hasKey());
    // The buffer is empty again with J still down: the first repeat enters and the second finds it
    // waiting and is dropped. With the original press that makes two heard.
    pushKey(SDL_SCANCODE_J, true, KMOD_NONE, true);
    pushKey(SDL_SCANCODE_J, true, KMOD_NONE, true);
    EXPECT_EQ(keys->waitKey().charCode, 'j');
    EXPECT_FALSE(keys->hasKey());
    EXPECT_EQ(heard, 2);
}

TEST_F(SdlWindowTest, PresentsWhenTheFramebufferChangedAndOnlyThen) {
    // Gets any first drawing out of the way, so that the count taken next is a steady base.
    window->pump();
    const long before = window->presentCount();
    window->pump();
    EXPECT_EQ(window->presentCount(), before);
    window->framebuffer().set(10, 10, 7);
    window->pump();
    EXPECT_EQ(window->presentCount(), before + 1);
    window->pump();
    EXPECT_EQ(window->presentCount(), before + 1);
    // An exposed window has to be presented again even though no pixel changed.
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    window->pump();
    EXPECT_EQ(window->presentCount(), before + 2);
}

TEST_F(SdlWindowTest, WaitForLastsTheTimeAndKeepsPumping) {
    const auto start = std::chrono::steady_clock::now();
    window->framebuffer().set(0, 0, 4);
    tap(SDL_SCANCODE_Q);
    window->waitFor(std::chrono::milliseconds(30));
    // Only a lower bound is checked, since a busy machine may take longer. The queued key must not
    // cut this wait short, unlike waitForEvent in the next test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_EQ(window->framebuffer().at(0, 0), 4);
    EXPECT_TRUE(keys->hasKey());
}

TEST_F(SdlWindowTest, AKeyQueuedBeforeTheWaitIsTakenWithoutFurtherWaiting) {
    // The key came while the program was busy: the wait must end at once, not sleep its time
    // out with the key already taken into the buffer.
    tap(SDL_SCANCODE_K);
    const auto start = std::chrono::steady_clock::now();
    window->waitForEvent(std::chrono::milliseconds(2000));
    // The limit lies far below the 2000 ms timeout, so a slow machine still passes while a wait
    // that runs its full time fails.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_TRUE(keys->hasKey());
    EXPECT_EQ(keys->waitKey().charCode, 'k');
}

TEST_F(SdlWindowTest, QuitEventSwitchesTheMachineOffForGood) {
    tap(SDL_SCANCODE_A);
    pushQuit();
    EXPECT_THROW(window->pump(), PowerOff);
    EXPECT_TRUE(window->closed());
    // The quit event has already been consumed, so this throw comes from the remembered closed
    // state.
    EXPECT_THROW(window->pump(), PowerOff);
    EXPECT_THROW(window->waitFor(std::chrono::milliseconds(1)), PowerOff);
    EXPECT_THROW(keys->waitKey(), PowerOff);  // a key was still waiting: power off comes first
    EXPECT_THROW(keys->hasKey(), PowerOff);
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsAWaitForAKey) {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    // No pump comes first: waitKey has to notice the close event itself while the buffer is empty,
    // or it would wait forever.
    EXPECT_THROW(keys->waitKey(), PowerOff);
    EXPECT_THROW(keys->shiftStatus(), PowerOff);
    EXPECT_THROW(window->pump(), PowerOff);
}

TEST(SdlWindowOpening, FailsWithAOneLineMessageWhenNoDisplayCanBeUsed) {
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    const auto window = SdlWindow::open();
    // Put back before the first ASSERT, which returns on failure; the environment belongs to the
    // whole process, so later tests would otherwise inherit the bad driver name.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_FALSE(window) << "the window opened without a usable video driver";
    const std::string& message = window.failure().message;
    EXPECT_NE(message.find("cannot open the RAVIK window"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}
