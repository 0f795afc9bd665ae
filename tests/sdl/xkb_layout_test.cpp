// The keyboard setting's "auto" on a real X server: Xvfb of the test's own, its layout set with
// setxkbmap as a desktop sets it.

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "devices/sdl/xkb_layout.h"
#include "programs/ravik/chosen_keyboard.h"
#include "tests/support/private_x_server.h"

// Xlib's macros (None, Bool, Status) would break GoogleTest's headers: it comes last.
#include <X11/Xlib.h>

namespace {

/// Runs setxkbmap on the display; false when it could not be run or failed.
bool setLayout(const std::string& display, const std::string& layout) {
    std::string program = "setxkbmap";
    std::string displayOption = "-display";
    std::string displayName = display;
    std::string layoutName = layout;
    char* argv[] = {program.data(), displayOption.data(), displayName.data(), layoutName.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "setxkbmap", nullptr, nullptr, argv, ::environ) != 0) {
        return false;
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(AutoKeyboard, FollowsTheDesktopsXkbLayout) {
    test_support::PrivateXServer server;
    if (server.display().empty()) {
        GTEST_SKIP() << "Xvfb cannot be started here";
    }
    // A desktop always has clients: without one the server would reset, and forget the layout,
    // each time setxkbmap leaves.
    Display* desktop = XOpenDisplay(server.display().c_str());
    ASSERT_NE(desktop, nullptr);
    struct Case {
        const char* layout;
        platform::KeyboardKind keyboard;
    };
    const Case cases[] = {
        {"jp", platform::KeyboardKind::JIS},    {"us", platform::KeyboardKind::US},
        {"jp,us", platform::KeyboardKind::JIS},  // the first group is the one the desktop starts in
        {"de", platform::KeyboardKind::PC98},    // neither: the PC-9801 keyboard, as before
        {"us", platform::KeyboardKind::US},
    };
    for (const Case& c : cases) {
        if (!setLayout(server.display(), c.layout)) {
            XCloseDisplay(desktop);
            GTEST_SKIP() << "setxkbmap (x11-xkb-utils) cannot set the layout " << c.layout;
        }

        EXPECT_EQ(platform::desktopKeyboard(server.display().c_str()), c.keyboard) << c.layout;
        EXPECT_EQ(chosenKeyboard(settings::KeyboardChoice::Auto, server.display().c_str()), c.keyboard)
            << c.layout;
        // A keyboard named in the setting is that keyboard whatever the desktop's layout.
        EXPECT_EQ(chosenKeyboard(settings::KeyboardChoice::Pc98, server.display().c_str()),
                  platform::KeyboardKind::PC98);
    }
    EXPECT_EQ(platform::desktopKeyboardLayout(server.display().c_str()), std::optional<std::string>("us"));
    XCloseDisplay(desktop);
}

TEST(AutoKeyboard, WithoutXIsThePc98Keyboard) {
    // The headless runner, a console, a display that is gone: stored scripts keep their meaning.
    EXPECT_EQ(chosenKeyboard(settings::KeyboardChoice::Auto, nullptr), platform::KeyboardKind::PC98);
    EXPECT_EQ(chosenKeyboard(settings::KeyboardChoice::Auto, ""), platform::KeyboardKind::PC98);
    test_support::PrivateXServer stopped;
    const std::string gone = stopped.display().empty() ? ":9999" : stopped.display() + "9";
    EXPECT_EQ(chosenKeyboard(settings::KeyboardChoice::Auto, gone.c_str()), platform::KeyboardKind::PC98);
    EXPECT_EQ(chosenKeyboard(settings::KeyboardChoice::Jis, nullptr), platform::KeyboardKind::JIS);
    EXPECT_EQ(chosenKeyboard(settings::KeyboardChoice::Us, nullptr), platform::KeyboardKind::US);
}

}  // namespace
