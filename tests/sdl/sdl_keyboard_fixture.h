#pragma once
// The real SDL window and key buffer under SDL's dummy video driver, with key events pushed into
// SDL's queue as the window system would deliver them.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "devices/sdl/sdl_key_buffer.h"
#include "devices/sdl/sdl_window.h"

namespace sdl_test {

inline void pushKey(SDL_Scancode scancode, bool down, Uint16 mod = KMOD_NONE, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class SdlKeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        auto opened = platform::SdlWindow::open();
        if (!opened) {
            GTEST_SKIP() << "the window cannot open here: " << opened.failure().message;
        }
        window = std::move(opened).value();
        keys.emplace(*window);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    /// The key buffer of another keyboard, with no key held and the locks off.
    void useKeyboard(platform::KeyboardKind keyboard) {
        keys.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        keys.emplace(*window, keyboard);
    }

    void TearDown() override {
        keys.reset();
        window.reset();
    }

    std::unique_ptr<platform::SdlWindow> window;
    std::optional<platform::SdlKeyBuffer> keys;
};

}  // namespace sdl_test
