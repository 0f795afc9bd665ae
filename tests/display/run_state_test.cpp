// Two runs of the program in one process never see each other's graphics state, panel serials or
// observers; a run that ends gives back the state of the run around it.

#include <gtest/gtest.h>

#include <algorithm>

#include "display/bgi.h"
#include "display/display_observer.h"
#include "display/zoom_box.h"
#include "platform/framebuffer.h"
#include "platform/run_state.h"

namespace {

class SilentObserver : public DisplayObserver {
  public:
    void boxText(const JBRect&, std::string_view) override {}
    void screenCleared() override {}
};

TEST(RunState, EachRunStartsFromNothingAndGivesBackTheOuterRun) {
    platform::Framebuffer first;
    SilentObserver outerObserver;
    bgi::initgraph(first, &outerObserver);
    const std::int16_t outerSerial = serialCounter();
    {
        const platform::RunState run;
        EXPECT_EQ(serialCounter(), 0);
        EXPECT_EQ(lastActiveSerial(), 0);
        EXPECT_EQ(bgi::displayObserver(), nullptr);

        // Drawing in a run that opened no graphics reaches no framebuffer of another run.
        bgi::setcolor(7);
        bgi::line(0, 0, 639, 399);
        EXPECT_TRUE(std::all_of(first.pixels().begin(), first.pixels().end(), [](auto p) { return p == 0; }));

        platform::Framebuffer second;
        bgi::initgraph(second);
        ZoomBox box(1, 0, JBRect{10, 10, 100, 100});
        EXPECT_EQ(serialCounter(), 1);
        EXPECT_EQ(box.serial, 1);
    }
    EXPECT_EQ(serialCounter(), outerSerial);
    EXPECT_EQ(bgi::displayObserver(), &outerObserver);
    bgi::closegraph();
    EXPECT_EQ(bgi::displayObserver(), nullptr) << "the observer outlived graphics mode";
}

}  // namespace
