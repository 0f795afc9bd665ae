// The frame painted at the window's size: the framebuffer enlarged with sharp edges (bitmap
// font), and the outline font's characters over it only where they still show.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "display/bgi.h"
#include "display/outline/outline_font.h"
#include "display/outline/outline_frame_painter.h"
#include "display/outline/text_layer.h"
#include "display/sharp_frame_painter.h"
#include "platform/framebuffer.h"
#include "platform/run_state.h"
#include "platform/sjis.h"

namespace {

constexpr std::uint32_t BLACK = 0xFF000000u;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t BLUE = 0xFF0000FFu;

struct Painted {
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Painted paint(platform::FramePainter& painter, const platform::Framebuffer& framebuffer, int width,
              int height) {
    Painted painted{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), 0)};
    painter.paint(framebuffer, {painted.pixels, width, height, width});
    return painted;
}

TEST(SharpFramePainter, KeepsEveryScreenPixelTheSameSizeAndBlendsOnlyAcrossItsEdges) {
    platform::Framebuffer framebuffer;
    framebuffer.set(1, 0, 7);  // one white pixel on black
    display::SharpFramePainter painter;
    // 2×: exactly nearest neighbour.
    const Painted twice = paint(painter, framebuffer, 1280, 800);
    EXPECT_EQ(twice.at(1, 1), BLACK);
    EXPECT_EQ(twice.at(2, 0), WHITE);
    EXPECT_EQ(twice.at(3, 1), WHITE);
    EXPECT_EQ(twice.at(4, 0), BLACK);
    // 1.5×: screen pixel 1 covers window [1.5, 3): pixel 1 is half white, pixel 2 wholly.
    const Painted half = paint(painter, framebuffer, 960, 600);
    EXPECT_EQ(half.at(0, 0), BLACK);
    EXPECT_NEAR(static_cast<int>(half.at(1, 0) & 0xFFu), 0x80, 3);
    EXPECT_EQ(half.at(2, 0), WHITE);
    EXPECT_EQ(half.at(3, 0), BLACK);
    // Across rows too: screen row 0 covers window rows [0, 1.5).
    EXPECT_NEAR(static_cast<int>(half.at(2, 1) & 0xFFu), 0x80, 3);
    EXPECT_EQ(half.at(2, 2), BLACK);
    // Whatever the factor, the white of the screen pixel is spread over 1.5 × 1.5 window pixels:
    // the sum of the window's white stays that of a 1.5-pixel square.
    double sum = 0;
    for (const std::uint32_t pixel : half.pixels) {
        sum += static_cast<double>(pixel & 0xFFu) / 255.0;
    }
    EXPECT_NEAR(sum, 2.25, 0.05);
}

TEST(OutlineFont, AFaceThatCannotBeOpenedSaysWhichFileAndWhy) {
    display::OutlineFontFiles missing = display::defaultOutlineFontFiles();
    missing.bold = "/nonexistent/ravik-bold.otf";
    const auto unopened = display::OutlineFont::open(missing);
    ASSERT_FALSE(unopened);
    EXPECT_TRUE(unopened.failure().message.starts_with("/nonexistent/ravik-bold.otf: "))
        << unopened.failure().message;

    display::OutlineFontFiles otherFamily = display::defaultOutlineFontFiles();
    if (!std::filesystem::exists(otherFamily.regular)) {
        GTEST_SKIP() << "the outline font is not installed here: " << otherFamily.regular;
    }
    otherFamily.family = "No Such Family";
    const auto noFace = display::OutlineFont::open(otherFamily);
    ASSERT_FALSE(noFace);
    EXPECT_EQ(noFace.failure().message,
              otherFamily.regular.string() + ": no face of the family No Such Family");
}

TEST(OutlineFramePainter, DrawsACharacterOnlyWhereNoLaterDrawingCoveredIt) {
    auto opened = display::OutlineFont::open(display::defaultOutlineFontFiles());
    if (!opened) {
        GTEST_SKIP() << "no outline font here: " << opened.failure().message;
    }
    const std::unique_ptr<display::OutlineFont> font = std::move(opened).value();
    const platform::RunState run;
    platform::Framebuffer framebuffer;
    display::TextLayer layer;
    bgi::initgraph(framebuffer);
    bgi::settextlayer(&layer);
    bgi::setfillstyle(bgi::SOLID_FILL, 1);
    bgi::bar(0, 0, 639, 399);
    bgi::setcolor(7);
    bgi::settextstyle(0, 0, 10);
    bgi::moveto(100, 100);
    bgi::outtext(platform::utf8ToSjis("田").value());  // 160 × 160 from (100, 100)
    EXPECT_EQ(framebuffer.at(180, 110), 1) << "the character was drawn into the framebuffer";
    ASSERT_NE(layer.ownerAt(180, 110), 0);
    // A bar over the right half of the cell.
    bgi::setfillstyle(bgi::SOLID_FILL, 1);
    bgi::bar(180, 100, 259, 259);
    EXPECT_EQ(layer.ownerAt(200, 150), 0);
    EXPECT_NE(layer.ownerAt(150, 150), 0);

    display::OutlineFramePainter painter(*font, layer);
    const Painted painted = paint(painter, framebuffer, 1920, 1200);
    const auto whiteIn = [&](int left, int top, int right, int bottom) {
        int white = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                white += painted.at(x, y) == WHITE ? 1 : 0;
            }
        }
        return white;
    };
    // The left half of 田 (window 300–540 across, 300–780 down) holds its strokes; the covered
    // right half (540–780) and everything outside the cell are the fill.
    EXPECT_GT(whiteIn(300, 300, 540, 780), 5000);
    EXPECT_EQ(whiteIn(540, 300, 780, 780), 0);
    EXPECT_EQ(whiteIn(0, 0, 300, 1200), 0);
    EXPECT_EQ(painted.at(10, 10), BLUE);
    // Smooth: its edges hold shades between the fill and white.
    int shades = 0;
    for (const std::uint32_t pixel : painted.pixels) {
        shades += pixel != WHITE && pixel != BLUE ? 1 : 0;
    }
    EXPECT_GT(shades, 100);
    // Cleared: nothing of it is painted any more.
    const std::uint64_t before = painter.generation();
    bgi::cleardevice();
    EXPECT_NE(painter.generation(), before);
    const Painted cleared = paint(painter, framebuffer, 1920, 1200);
    EXPECT_EQ(std::count(cleared.pixels.begin(), cleared.pixels.end(), BLACK), 1920 * 1200);
    bgi::settextlayer(nullptr);
    bgi::closegraph();
}

}  // namespace
