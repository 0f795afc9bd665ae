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

#include "platform/sdl/sdl_window.h"
#include "tests/support/private_x_server.h"
#include "tests/support/scratch_directory.h"

// Last: Xlib's macros (None, Status) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

/// The program, started with its own environment and killed when this goes.
class RunningProgram {
  public:
    RunningProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& variable : environment) {
            envp.push_back(const_cast<char*>(variable.c_str()));
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~RunningProgram() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;
    bool started() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

struct Shown {
    int x, y, width, height;
    /// The colour (0xRRGGBB) at a point of the window.
    std::vector<unsigned long> samples;
};

/// The top-level window titled RAVIK once it is mapped, with the colours at the points asked
/// for (as shares of its width and height); nothing when none shows up in time.
std::optional<Shown> findWindow(Display* display, const std::vector<std::pair<double, double>>& points) {
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display, children[i], &name) != 0 && name != nullptr &&
                std::strcmp(name, "RAVIK") == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                XFree(name);
                // The title has been drawn once the first point (inside it) is not black.
                std::this_thread::sleep_for(300ms);
                Shown shown{attributes.x, attributes.y, attributes.width, attributes.height, {}};
                XImage* image = XGetImage(display, children[i], 0, 0, static_cast<unsigned>(attributes.width),
                                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
                if (image == nullptr) {
                    break;
                }
                for (const auto& [across, down] : points) {
                    shown.samples.push_back(XGetPixel(image,
                                                      static_cast<int>(across * (attributes.width - 1)),
                                                      static_cast<int>(down * (attributes.height - 1))) &
                                            0xFFFFFFu);
                }
                XDestroyImage(image);
                XFree(children);
                return shown;
            }
            if (name != nullptr) {
                XFree(name);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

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
    RunningProgram program(
        {RAVIK_PROGRAM_PATH, "--voice", "none", "--braille", "off", "--glyphs", screen.glyphs,
         "--integer-scaling", screen.integerScaling ? "on" : "off"},
        {"DISPLAY=" + server.display(), "HOME=" + scratch.path().string(), "SDL_AUDIODRIVER=dummy",
         "XDG_CONFIG_HOME=" + (scratch.path() / "config").string(), "PATH=/usr/bin:/bin"});
    ASSERT_TRUE(program.started());
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    // Inside the title's fill at its two ends (x 2 and 638 of 640, y 15 of 400), and the black
    // border under the title (y 40).
    const auto shown =
        findWindow(display, {{2.5 / 640, 15.0 / 400}, {637.5 / 640, 15.0 / 400}, {0.5, 40.0 / 400}});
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
