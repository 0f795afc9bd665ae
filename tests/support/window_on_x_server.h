#pragma once
// The program's real SDL window on a test's own X server, as a desktop would show it: SDL is
// pointed at that display alone (no Wayland, no driver or renderer chosen by the environment).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "devices/sdl/sdl_window.h"

namespace test_support {

/// Opens the window into `window` (which cannot be moved); false, with a test failure saying
/// why, when it cannot open there.
inline bool openWindowOn(const std::string& display, std::optional<platform::SdlWindow>& window) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    try {
        window.emplace();
    } catch (const std::runtime_error& error) {
        ADD_FAILURE() << error.what();
    }
    return window.has_value();
}

}  // namespace test_support
