// The real window on an X server of the test's own (Xvfb with its own display number), as a
// learner's desktop shows it, where the machine has no GPU.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/sdl/sdl_window.h"

extern char** environ;

namespace {

bool hasGpu() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

/// Xvfb on a display number it chooses itself; nothing when it cannot be started.
class PrivateXServer {
  public:
    PrivateXServer() {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        std::string fd = std::to_string(fds[1]);
        std::string program = "Xvfb";
        std::string displayFd = "-displayfd";
        std::string screen = "-screen";
        std::string zero = "0";
        std::string size = "1920x1080x24";
        std::string noListen = "-nolisten";
        std::string tcp = "tcp";
        char* argv[] = {program.data(), displayFd.data(), fd.data(),  screen.data(), zero.data(),
                        size.data(),    noListen.data(),  tcp.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && ::poll(&ready, 1, 10'000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

bool mapped(const std::string& part) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(SdlWindowOnX, WithoutAGpuDrawsWithTheSoftwareRendererAndLoadsNoOpenGl) {
    if (hasGpu()) {
        GTEST_SKIP() << "this machine has a GPU: the accelerated renderer is the one to use";
    }
    PrivateXServer server;
    if (server.display().empty()) {
        GTEST_SKIP() << "Xvfb cannot be started here";
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    std::optional<platform::SdlWindow> window;
    try {
        window.emplace();
    } catch (const std::runtime_error& error) {
        FAIL() << error.what();
    }
    EXPECT_EQ(std::string(window->videoDriver()), "x11");
    EXPECT_EQ(window->rendererName(), "software");
    // OpenGL on a software rasteriser costs about 90 MB and 190 ms to start: never loaded.
    EXPECT_FALSE(mapped("libGLX_mesa")) << "an OpenGL context was made";
    EXPECT_FALSE(mapped("swrast_dri")) << "an OpenGL context was made";
    window->framebuffer().set(1, 1, 7);
    window->pump();
    EXPECT_GE(window->presentCount(), 2);
}

}  // namespace
