#pragma once
// The PC-9801's 640 × 400 graphics plane as the program sees it: one colour number per pixel.

#include <array>
#include <cstdint>
#include <span>

namespace platform {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 400;

/// Indexed pixels, row by row; each holds a colour number 0–7 (0 black … 7 white).
class Framebuffer {
  public:
    std::uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, std::uint8_t colour) { pixels_[index(x, y)] = colour; }
    std::span<std::uint8_t> pixels() { return pixels_; }
    std::span<const std::uint8_t> pixels() const { return pixels_; }
    void fill(std::uint8_t colour) { pixels_.fill(colour); }

  private:
    static constexpr std::size_t index(int x, int y) {
        return static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(x);
    }
    std::array<std::uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> pixels_{};
};

/// Full-intensity RGB of the eight colours, as 0xRRGGBB.
constexpr std::array<std::uint32_t, 8> PALETTE_RGB = {
    0x000000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

}  // namespace platform
