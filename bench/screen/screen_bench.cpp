// Screen figure: one changed frame presented. With a display (a virtual X server under
// ./bench.sh) this is the real window; without one, SDL's dummy video driver; where not even
// that opens, the headless copy of the framebuffer into colour pixels. Prints "name: value" only.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/sdl/sdl_window.h"
#include "platform/framebuffer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int FRAMES = 300;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Changes a band of the picture, so that every frame differs from the one before.
void drawFrame(platform::Framebuffer& framebuffer, int frame) {
    const int top = (frame * 7) % (platform::SCREEN_HEIGHT - 40);
    for (int y = top; y < top + 40; ++y) {
        for (int x = 0; x < platform::SCREEN_WIDTH; ++x) {
            framebuffer.set(x, y, static_cast<std::uint8_t>((x / 80 + frame) & 7));
        }
    }
}

template <typename Present>
double medianPresentMs(platform::Framebuffer& framebuffer, Present&& present) {
    std::vector<double> times;
    times.reserve(FRAMES);
    for (int frame = 0; frame < FRAMES; ++frame) {
        drawFrame(framebuffer, frame);
        const auto start = Clock::now();
        present();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(std::move(times));
}

std::unique_ptr<platform::SdlWindow> openWindow() {
    auto window = platform::SdlWindow::open();
    return window ? std::move(window).value() : nullptr;
}

}  // namespace

int main() {
    const bool haveDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!haveDisplay) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    auto window = openWindow();
    if (window) {
        const std::string backend = window->videoDriver();
        const double ms = medianPresentMs(window->framebuffer(), [&] { window->pump(); });
        std::printf("frame-present-median-ms: %.3f\n", ms);
        std::printf("frame-present-backend: %s\n", backend.c_str());
        return 0;
    }
    // The headless copy: the framebuffer turned into colour pixels, as the window does first.
    platform::Framebuffer framebuffer;
    std::vector<std::uint32_t> colour(framebuffer.pixels().size());
    const double ms = medianPresentMs(framebuffer, [&] {
        std::ranges::transform(framebuffer.pixels(), colour.begin(), [](std::uint8_t index) {
            return 0xFF000000u | platform::PALETTE_RGB[index & 7u];
        });
    });
    std::printf("frame-present-median-ms: %.3f\n", ms);
    std::printf("frame-present-backend: headless\n");
    volatile std::uint32_t keep = colour[0];  // the copy must not be optimised away
    static_cast<void>(keep);
    return 0;
}
