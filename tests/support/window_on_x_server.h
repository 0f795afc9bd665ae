#pragma once
// The program's real SDL window on a test's own X server, as a desktop would show it: SDL is
// pointed at that display alone (no Wayland, no driver or renderer chosen by the environment).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "devices/sdl/sdl_window.h"

namespace test_support {

/// Opens the window into `window`; false, with a test failure saying why, when it cannot open
/// there.
inline bool openWindowOn(const std::string& display, std::unique_ptr<platform::SdlWindow>& window) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    auto opened = platform::SdlWindow::open();
    if (!opened) {
        ADD_FAILURE() << opened.failure().message;
        return false;
    }
    window = std::move(opened).value();
    return true;
}

}  // namespace test_support
