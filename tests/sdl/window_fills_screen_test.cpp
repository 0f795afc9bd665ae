// The real program on X servers of the test's own at two common screen sizes: its window opens
// as large as the screen allows in the 8:5 shape (whole multiples only with integer scaling),
// and the frame is painted over the whole window. The window is found and read through Xlib,
// as the X server holds it.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/sdl/sdl_window.h"
#include "tests/support/private_x_server.h"
#include "tests/support/running_program.h"
#include "tests/support/scratch_directory.h"

// Last: Xlib's macros (None, Status) would clash with names in the headers above.
#include "tests/support/ravik_x_window.h"

namespace {

using namespace std::chrono_literals;

struct ScreenCase {
    const char* screen;
    int screenWidth;
    int screenHeight;
    const char* glyphs;
    bool integerScaling;
    int expectedWidth;
    int expectedHeight;
};

class WindowOnScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(WindowOnScreen, OpensAsLargeAsTheScreenAllowsAndIsPaintedWhole) {
    const ScreenCase& screen = GetParam();
    test_support::PrivateXServer server(screen.screen);
    if (server.display().empty()) {
        GTEST_SKIP() << "Xvfb cannot be started here";
    }
    test_support::ScratchDirectory scratch("ravik-window-size");
    scratch.copyShipped("ravik.dat");
    test_support::RunningProgram program(
        {RAVIK_PROGRAM_PATH, "--voice", "none", "--braille", "off", "--glyphs", screen.glyphs,
         "--integer-scaling", screen.integerScaling ? "on" : "off"},
        {"DISPLAY=" + server.display(), "HOME=" + scratch.path().string(), "SDL_AUDIODRIVER=dummy",
         "XDG_CONFIG_HOME=" + (scratch.path() / "config").string(), "PATH=/usr/bin:/bin"});
    ASSERT_TRUE(program.started());
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    // Inside the title's fill at its two ends (x 2 and 638 of 640, y 15 of 400), and the black
    // line between the title and the menu (y 31).
    const auto shown = test_support::findRavikWindow(
        display, {{2.5 / 640, 15.0 / 400}, {637.5 / 640, 15.0 / 400}, {0.5, 31.5 / 400}});
    XCloseDisplay(display);
    ASSERT_TRUE(shown.has_value()) << "no RAVIK window appeared on " << screen.screen;
    EXPECT_EQ(shown->width, screen.expectedWidth);
    EXPECT_EQ(shown->height, screen.expectedHeight);
    // Centred on the screen.
    EXPECT_NEAR(shown->x, (screen.screenWidth - screen.expectedWidth) / 2, 1);
    EXPECT_NEAR(shown->y, (screen.screenHeight - screen.expectedHeight) / 2, 1);
    constexpr unsigned long LIME = 0x00FF00;
    EXPECT_EQ(shown->samples[0], LIME) << "the title's left end is not painted";
    EXPECT_EQ(shown->samples[1], LIME) << "the title's right end is not painted";
    EXPECT_EQ(shown->samples[2], 0x000000u);
}

// 1366 × 768: the whole height (768 · 1.6 = 1228.8); 1920 × 1080: the whole height, 1728 wide.
// With integer scaling: 1× where 2× does not fit, 2× on the larger screen.
const ScreenCase CASES[] = {
    {"1366x768x24", 1366, 768, "outline", false, 1229, 768},
    {"1920x1080x24", 1920, 1080, "outline", false, 1728, 1080},
    {"1366x768x24", 1366, 768, "bitmap", false, 1229, 768},
    {"1366x768x24", 1366, 768, "outline", true, 640, 400},
    {"1920x1080x24", 1920, 1080, "bitmap", true, 1280, 800},
};

INSTANTIATE_TEST_SUITE_P(CommonScreens, WindowOnScreen, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                             std::string name = std::to_string(param.param.screenWidth) + "x" +
                                                std::to_string(param.param.screenHeight) +
                                                param.param.glyphs +
                                                (param.param.integerScaling ? "Integer" : "");
                             return name;
                         });

TEST(StartWindowSize, IsTheLargestEightByFiveThatFits) {
    struct Case {
        int usableWidth, usableHeight;
        bool integerScaling;
        platform::WindowSize expected;
    };
    const Case cases[] = {
        {1920, 1080, false, {1728, 1080}}, {1366, 768, false, {1229, 768}},
        {1280, 1024, false, {1280, 800}},  {1920, 1200, false, {1920, 1200}},
        {1920, 1053, false, {1685, 1053}}, {800, 600, false, {800, 500}},
        {600, 400, false, {640, 400}},     {1920, 1080, true, {1280, 800}},
        {1366, 768, true, {640, 400}},     {3840, 2160, true, {3200, 2000}},
        {500, 300, true, {640, 400}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::startWindowSize(c.usableWidth, c.usableHeight, c.integerScaling), c.expected)
            << c.usableWidth << "x" << c.usableHeight << (c.integerScaling ? " integer" : "");
    }
}

}  // namespace
