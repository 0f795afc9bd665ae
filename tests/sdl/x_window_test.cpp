// The real window on an X server of the test's own (Xvfb with its own display number), as a
// learner's desktop shows it, where the machine has no GPU.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "devices/sdl/sdl_window.h"
#include "tests/support/private_x_server.h"
#include "tests/support/window_on_x_server.h"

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
    test_support::PrivateXServer server;
    if (server.display().empty()) {
        GTEST_SKIP() << "Xvfb cannot be started here";
    }
    std::unique_ptr<platform::SdlWindow> window;
    ASSERT_TRUE(test_support::openWindowOn(server.display(), window));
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
