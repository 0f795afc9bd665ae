#pragma once
// The program's real SDL window on a test's own X server, as a desktop would show it: SDL is
// pointed at that display alone (no Wayland, no driver or renderer chosen by the environment).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/sdl/sdl_window.h"

namespace test_support {

/// Nothing (and a test failure saying why) when the window cannot open there.
inline std::optional<platform::SdlWindow> openWindowOn(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    std::optional<platform::SdlWindow> window;
    try {
        window.emplace();
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << error.what();
    }
    return window;
}

}  // namespace test_support
