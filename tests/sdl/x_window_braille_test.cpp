// The braille display follows the program's window on an X desktop: an X server, a brltty
// (virtual display driver, played by the test) and xbrlapi, the focus teller that tells brltty
// which X window has the focus, all of the test's own; the real SDL window passes its id to the
// braille output, and the focus moves between it and another window as a learner's alt-tab
// would move it.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/braille/braille_service.h"
#include "devices/sdl/sdl_window.h"
#include "platform/sjis.h"
#include "tests/support/private_x_server.h"
#include "tests/support/virtual_braille_display.h"
#include "tests/support/window_on_x_server.h"

// Last: Xlib's macros (None among them) would break GoogleTest's headers.
#include <SDL_syswm.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using reading::BrailleCells;

constexpr std::size_t DISPLAY_CELLS = 40;

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

/// A program of the test's own, stopped by its process id when the test ends.
class Child {
  public:
    explicit Child(std::vector<std::string> arguments) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool started() const { return pid_ > 0; }

  private:
    pid_t pid_ = -1;
};

reading::BrailleCells onDisplay(std::string_view dots) {
    reading::BrailleCells cells = reading::cellsOfDotsText(dots);
    cells.resize(DISPLAY_CELLS, 0);
    return cells;
}

TEST(BrailleOnX, TheDisplayShowsTheProgramWhileItsWindowHasTheFocus) {
    if (!std::filesystem::exists(reading::JAPANESE_BRAILLE_TABLE)) {
        GTEST_SKIP() << "liblouis' Japanese table is not installed (package liblouis-data)";
    }
    for (const char* program : {"xbrlapi", "xdotool"}) {
        if (!onPath(program)) {
            GTEST_SKIP() << program << " is not installed (package " << program << ")";
        }
    }
    test_support::PrivateXServer server;
    if (server.display().empty()) {
        GTEST_SKIP() << "Xvfb cannot be started here";
    }
    auto started = test_support::VirtualBrailleDisplay::start(DISPLAY_CELLS);
    if (!started) {
        GTEST_SKIP() << "no brltty with the virtual display here: " << started.failure().message;
    }
    const auto display = std::move(started).value();
    // The desktop's session as xinit starts one: its X server on tty 7. BrlAPI and xbrlapi both
    // put the windows of the X server under that tty.
    setenv("WINDOWPATH", "7", 1);
    unsetenv("XDG_VTNR");
    std::unique_ptr<platform::SdlWindow> window;
    ASSERT_TRUE(test_support::openWindowOn(server.display(), window));
    const std::optional<std::uint32_t> windowId = window->xWindowId();
    ASSERT_TRUE(windowId) << "no X window id from SDL";
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 200, 100, SDL_WINDOW_SHOWN);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    SDL_SysWMinfo otherInfo;
    SDL_VERSION(&otherInfo.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(other, &otherInfo), SDL_TRUE);
    const auto otherId = static_cast<std::uint32_t>(otherInfo.info.x11.window);

    const Child focusTeller(
        {"xbrlapi", "-n", "-b", display->brlapiHost(), "-a", display->brlapiAuth(), "-d", server.display()});
    ASSERT_TRUE(focusTeller.started());
    const auto focus = [&](std::uint32_t id) {
        ASSERT_EQ(std::system(("xdotool windowfocus --sync " + std::to_string(id)).c_str()), 0);
        window->pump();
    };
    focus(*windowId);

    platform::BrlapiConnectionOptions options;
    options.host = display->brlapiHost();
    options.auth = display->brlapiAuth();
    options.retryInterval = 100ms;
    options.xWindowId = windowId;
    const auto output = platform::makeBrailleOutput(true, options);
    output->say(*platform::utf8ToSjis("ｼﾌﾄ"));
    const reading::BrailleCells shift = onDisplay("1256|1346|2345");
    EXPECT_TRUE(display->waitForLine(shift, 5s)) << "the program's window has the focus";

    // Another window takes the focus: the display shows what xbrlapi writes for it (its name),
    // and nothing the program writes meanwhile.
    focus(otherId);
    std::optional<reading::BrailleCells> line = display->nextLine(5s);
    EXPECT_TRUE(line && *line != shift) << "the display stayed with the program";
    output->keyTaken();
    output->say(*platform::utf8ToSjis("ﾘﾀｰﾝ"));
    const reading::BrailleCells enter = onDisplay("125|135|25|356");
    EXPECT_FALSE(display->waitForLine(enter, 500ms)) << "shown while another window has the focus";

    // Back to the program's window: its line as it is now.
    focus(*windowId);
    EXPECT_TRUE(display->waitForLine(enter, 5s)) << "the program's window has the focus again";
    SDL_DestroyWindow(other);
}

}  // namespace
