// The graphics operations over the framebuffer: viewport, clipping, current position, lines,
// bars and colours.

#include <gtest/gtest.h>

#include "display/bgi.h"
#include "display/display_observer.h"
#include "display/zoom_box.h"
#include "framebuffer_probe.h"

using namespace display_test;

namespace {

// GoogleTest builds a new fixture object for each test, so every TEST_F here starts on a fresh
// headless screen already in graphics mode. The bgi functions take no screen argument and draw on
// the graphics mode that is current, which is why most tests never name the session.
class GraphicsOperations : public ::testing::Test {
  protected:
    GraphicsSession session;
    // Refers into the screen that the session owns. Members are initialised in the order they are
    // declared, so this has to stay below the session.
    platform::Framebuffer& fb = session.fb();
};

TEST_F(GraphicsOperations, StartingGraphicsSelectsTheFullScreenWithClippingAndReportsTheDriver) {
    EXPECT_EQ(session.graphics.registerDriver, 1);
    EXPECT_EQ(session.graphics.driver, bgi::PC98_DRIVER);
    EXPECT_EQ(session.graphics.mode, 0);
    EXPECT_EQ(viewportSettings().left, 0);
    EXPECT_EQ(viewportSettings().top, 0);
    EXPECT_EQ(viewportSettings().right, 639);
    EXPECT_EQ(viewportSettings().bottom, 399);
    EXPECT_EQ(viewportSettings().clip, 1);
    EXPECT_TRUE(allColour(fb, 0, wholeScreen()));
}

TEST_F(GraphicsOperations, SettingGraphicsModeAgainClearsTheScreenAndRestoresDefaults) {
    // Each setting is moved off its default first, and a block of colour 2 is put on the screen,
    // so that the second start has something to undo.
    bgi::setviewport(10, 10, 20, 20, 0);
    bgi::setfillstyle(bgi::SOLID_FILL, 2);
    bgi::bar(0, 0, 5, 5);
    bgi::settextstyle(0, 0, 4);
    bgi::setgraphmode(0);

    bgi::viewporttype view{};
    bgi::getviewsettings(view);
    EXPECT_EQ(view.right, 639);
    EXPECT_EQ(view.bottom, 399);
    EXPECT_EQ(view.clip, 1);
    // The width of a space at size 1. Had the size 4 set above survived, this would be 32.
    EXPECT_EQ(bgi::textwidth(" "), 8);
    EXPECT_TRUE(allColour(fb, 0, wholeScreen()));
}

TEST_F(GraphicsOperations, ViewportMovesTheOriginAndClipsLines) {
    // Puts the position somewhere other than the origin, so that the zeros read back below can
    // only come from setviewport.
    bgi::moveto(5, 5);
    bgi::setviewport(100, 100, 199, 149, 1);
    EXPECT_EQ(bgi::getx(), 0);
    EXPECT_EQ(bgi::gety(), 0);

    bgi::setcolor(2);
    // From the origin at x 100 the line would run from screen column 50 to 400. Clipping keeps
    // columns 100 to 199, hence exactly 100 pixels.
    bgi::line(-50, 10, 300, 10);
    EXPECT_TRUE(allColour(fb, 2, {100, 110, 199, 110}));
    EXPECT_EQ(countColour(fb, 2, wholeScreen()), 100);

    // Without clipping the same line runs on to the screen's edge, still from the new origin.
    bgi::setviewport(100, 100, 199, 149, 0);
    bgi::setcolor(4);
    // A new colour and row keep this line apart from the first one. It starts at 100 - 50 = 50 and
    // is cut at column 639, which gives 639 - 50 + 1 = 590 pixels.
    bgi::line(-50, 20, 1000, 20);
    EXPECT_TRUE(allColour(fb, 4, {50, 120, 639, 120}));
    EXPECT_EQ(countColour(fb, 4, wholeScreen()), 590);
}

TEST_F(GraphicsOperations, ViewportOffTheScreenOrInvertedIsRefused) {
    struct Case {
        std::int16_t left, top, right, bottom;
    };
    // The first four each go one pixel past one screen edge: left, top, right, then bottom. The
    // last two lie on the screen but have right one less than left, or bottom one less than top.
    const Case refused[] = {
        {-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 400}, {20, 0, 19, 10}, {0, 20, 10, 19},
    };
    // A valid viewport and a position other than (0, 0) are in force before the refused calls. An
    // accepted call would replace the first and send the second back to the origin, so both must
    // be read back unchanged.
    bgi::setviewport(10, 20, 30, 40, 1);
    bgi::moveto(3, 4);
    for (const Case& c : refused) {
        bgi::setviewport(c.left, c.top, c.right, c.bottom, 1);
        bgi::viewporttype view{};
        bgi::getviewsettings(view);
        EXPECT_EQ(view.left, 10) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        EXPECT_EQ(view.top, 20);
        EXPECT_EQ(view.right, 30);
        EXPECT_EQ(view.bottom, 40);
        EXPECT_EQ(bgi::getx(), 3);
        EXPECT_EQ(bgi::gety(), 4);
    }
    // The corners of the screen themselves are accepted.
    bgi::setviewport(0, 0, 639, 399, 1);
    bgi::viewporttype view{};
    bgi::getviewsettings(view);
    EXPECT_EQ(view.right, 639);
}

TEST_F(GraphicsOperations, LineKeepsTheCurrentPositionAndLinetoMovesIt) {
    bgi::moveto(7, 9);
    bgi::line(0, 0, 50, 0);
    EXPECT_EQ(bgi::getx(), 7);
    EXPECT_EQ(bgi::gety(), 9);

    bgi::setcolor(5);
    // The line starts at (7, 9), the position that the call to line left alone, and so covers rows
    // 9 to 30 of column 7.
    bgi::lineto(7, 30);
    EXPECT_EQ(bgi::getx(), 7);
    EXPECT_EQ(bgi::gety(), 30);
    EXPECT_TRUE(allColour(fb, 5, {7, 9, 7, 30}));
}

TEST_F(GraphicsOperations, SlopedLinesHaveOnePixelPerStepAndHitBothEnds) {
    struct Case {
        std::int16_t x1, y1, x2, y2;
    };
    // A shallow line, the same line drawn from its other end, a steep one with 10 columns over 80
    // rows, and one running up and to the left.
    const Case lines[] = {{10, 10, 60, 30}, {60, 30, 10, 10}, {100, 10, 110, 90}, {200, 90, 150, 50}};
    for (const Case& c : lines) {
        bgi::cleardevice();
        bgi::setcolor(3);
        bgi::line(c.x1, c.y1, c.x2, c.y2);
        // The longer axis sets the number of steps, and both ends are drawn. From (10, 10) to (60,
        // 30) that is 50 steps and 51 pixels.
        const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1));
        EXPECT_EQ(countColour(fb, 3, wholeScreen()), steps + 1) << c.x1 << "," << c.y1;
        EXPECT_EQ(fb.at(c.x1, c.y1), 3);
        EXPECT_EQ(fb.at(c.x2, c.y2), 3);
        const JBRect expected(std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                              std::max(c.y1, c.y2));
        // The count alone would accept pixels in the wrong place; the bounds show that none strays
        // outside the rectangle spanned by the two ends.
        EXPECT_EQ(inkBounds(fb, 3, wholeScreen()), expected);
    }
}

TEST_F(GraphicsOperations, BarFillsCornersIncludedWithoutOutline) {
    bgi::setviewport(100, 100, 300, 300, 1);
    // The line colour differs from the fill colour, so an outline would show up as pixels of
    // colour 4.
    bgi::setcolor(4);
    bgi::setfillstyle(bgi::SOLID_FILL, 2);
    bgi::bar(10, 20, 30, 25);
    EXPECT_TRUE(allColour(fb, 2, {110, 120, 130, 125}));
    // Both corners belong to the bar: columns 10 to 30 are 21 and rows 20 to 25 are 6.
    EXPECT_EQ(countColour(fb, 2, wholeScreen()), 21 * 6);
    EXPECT_EQ(countColour(fb, 4, wholeScreen()), 0);

    // Clipped to the viewport; the empty pattern paints the background colour.
    bgi::bar(-50, -50, 10, 10);
    // This bar reaches from (50, 50) to (110, 110) on the screen and loses everything above and
    // left of (100, 100). The area searched stops at column 109 because the first bar, in the same
    // colour, begins at column 110.
    EXPECT_EQ(inkBounds(fb, 2, {0, 0, 109, 110}), JBRect(100, 100, 109, 110));
    bgi::setfillstyle(bgi::EMPTY_FILL, 2);
    bgi::bar(10, 20, 30, 25);
    EXPECT_EQ(countColour(fb, 2, {110, 120, 130, 125}), 0);
}

TEST_F(GraphicsOperations, OnlyTheLowThreeColourBitsCount) {
    struct Case {
        std::int16_t given;
        std::uint8_t shown;
    };
    // 15 is binary 1111 and keeps 111, which is 7; 8 is 1000 and keeps 0; -1 has all its bits set
    // and gives 7. The 8 follows 14, so the pixel holds 6 beforehand and the 0 has to be really
    // painted.
    const Case colours[] = {{15, 7}, {14, 6}, {8, 0}, {9, 1}, {7, 7}, {-1, 7}};
    for (const Case& c : colours) {
        bgi::setcolor(c.given);
        // A line from a point to itself is a single pixel, as is the bar below.
        bgi::line(0, 0, 0, 0);
        EXPECT_EQ(fb.at(0, 0), c.shown) << "line colour " << c.given;
        bgi::setfillstyle(bgi::SOLID_FILL, c.given);
        bgi::bar(1, 0, 1, 0);
        EXPECT_EQ(fb.at(1, 0), c.shown) << "fill colour " << c.given;
    }
}

TEST_F(GraphicsOperations, ClearViewportBlanksTheViewportOnlyAndKeepsTheFill) {
    bgi::setfillstyle(bgi::SOLID_FILL, 1);
    // With the whole screen in colour 1, every pixel of colour 0 found later was made by
    // clearviewport.
    bgi::bar(0, 0, 639, 399);
    // Clipping is off here, yet the clearing must still stop at the viewport's edges: columns 50
    // to 70 by rows 60 to 80, or 21 by 21 pixels.
    bgi::setviewport(50, 60, 70, 80, 0);
    bgi::moveto(5, 5);
    bgi::clearviewport();
    EXPECT_TRUE(allColour(fb, 0, {50, 60, 70, 80}));
    EXPECT_EQ(countColour(fb, 0, wholeScreen()), 21 * 21);
    EXPECT_EQ(bgi::getx(), 0);
    EXPECT_EQ(bgi::gety(), 0);
    // No fill style has been set since the first bar, so colour 1 at the viewport's corner shows
    // that the clearing left the style alone.
    bgi::bar(0, 0, 0, 0);
    EXPECT_EQ(fb.at(50, 60), 1);
}

// Counts the clears and ignores box texts.
class RecordingObserver : public DisplayObserver {
  public:
    void boxText(const JBRect&, std::string_view) override {}
    void screenCleared() override { ++clears; }
    int clears = 0;
};

TEST_F(GraphicsOperations, ClearDeviceBlanksTheWholeScreenKeepsTheViewportAndTellsTheObserver) {
    RecordingObserver observer;
    {
        // Told from the graphics mode it was given to, not of the clear that starting it makes.
        GRAPHICS watched(*session.screen, 1, 0, &observer);
        bgi::setfillstyle(bgi::SOLID_FILL, 6);
        bgi::bar(0, 0, 639, 399);
        bgi::setviewport(50, 60, 70, 80, 1);
        bgi::moveto(5, 5);
        bgi::cleardevice();

        EXPECT_TRUE(allColour(fb, 0, wholeScreen()));
        EXPECT_EQ(bgi::getx(), 0);
        EXPECT_EQ(bgi::gety(), 0);
        bgi::viewporttype view{};
        bgi::getviewsettings(view);
        // The position went back to the origin, but the viewport did not go back to the whole
        // screen.
        EXPECT_EQ(view.left, 50);
    }
    // A graphics mode entered without one tells no one.
    GRAPHICS unwatched(*session.screen, 1, 0);
    bgi::cleardevice();
    // Only the explicit cleardevice under the watched mode counts. Neither the clear made on
    // starting that mode nor the one under the unwatched mode is added.
    EXPECT_EQ(observer.clears, 1);
}

// A plain TEST without the fixture, because the fixture's session would keep a graphics mode open
// throughout. The screen is created outside the inner block so that its framebuffer can still be
// read once graphics has ended.
TEST(GraphicsModeLifetime, NothingIsDrawnAfterGraphicsEnds) {
    auto screen = std::make_unique<platform::HeadlessScreen>();
    { GRAPHICS graphics(*screen, 1, 0); }
    bgi::setfillstyle(bgi::SOLID_FILL, 7);
    bgi::bar(0, 0, 639, 399);
    bgi::outtext("A");
    EXPECT_TRUE(allColour(screen->framebuffer(), 0, wholeScreen()));
}

}  // namespace
