#pragma once
// The frame at the window's own resolution with the text drawn from the outline font: the
// framebuffer's fills and lines enlarged by nearest neighbour (their edges stay where they were
// on the 640 × 400 screen), then each character that still shows rendered at the size its cell
// has in the window and blended over what lies under it, only where no later drawing covered it.

#include <cstdint>
#include <vector>

#include "display/outline/outline_font.h"
#include "display/outline/text_layer.h"
#include "platform/frame_painter.h"

namespace display {

class OutlineFramePainter final : public platform::FramePainter {
  public:
    OutlineFramePainter(OutlineFont& font, const TextLayer& layer) : font_(font), layer_(layer) {}

    std::uint64_t generation() const override { return layer_.generation(); }
    void paint(const platform::Framebuffer& framebuffer, const platform::PixelTarget& target) override;

  private:
    void paintCharacter(std::uint16_t owner, const platform::PixelTarget& target);

    OutlineFont& font_;
    const TextLayer& layer_;
    // Kept between frames so that painting allocates nothing once the window's size is settled.
    std::vector<int> sourceColumn_;
    std::vector<int> sourceRow_;
    std::vector<std::uint8_t> live_;
};

}  // namespace display
