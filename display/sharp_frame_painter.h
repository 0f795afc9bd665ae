#pragma once
// The framebuffer enlarged to any size with every screen pixel kept the same size: each window
// pixel shows the screen pixel under it, and where it straddles the edge between two screen
// pixels, both in proportion to how much of it each covers. At whole factors that is exactly
// nearest neighbour; between them the edges stay sharp instead of some pixels being a window
// pixel wider than others. For the bitmap font, whose glyphs are in the framebuffer.

#include <cstdint>
#include <vector>

#include "platform/frame_painter.h"

namespace display {

class SharpFramePainter final : public platform::FramePainter {
  public:
    /// Only the framebuffer is painted: its own changes tell the screen to show it again.
    std::uint64_t generation() const override { return 0; }
    void paint(const platform::Framebuffer& framebuffer, const platform::PixelTarget& target) override;

  private:
    /// For each window column (row): the screen column (row) it starts in, and the share
    /// (0 … 256) of the next one in it.
    struct Tap {
        int first;
        unsigned next;
    };
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    std::vector<std::uint32_t> upper_;
    std::vector<std::uint32_t> lower_;
};

}  // namespace display
