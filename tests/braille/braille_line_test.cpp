// The braille line: a message of everything said since the last key, shown a display's width at
// a time.

#include <gtest/gtest.h>

#include "platform/braille/braille_line.h"

namespace {

using platform::BrailleCells;
using platform::BrailleLine;

BrailleCells run(std::uint8_t first, std::size_t count) {
    BrailleCells cells;
    for (std::size_t i = 0; i < count; ++i) {
        cells.push_back(static_cast<std::uint8_t>(first + i));
    }
    return cells;
}

TEST(BrailleLine, UtterancesUntilTheNextKeyMakeOneMessage) {
    BrailleLine line;
    line.append({1, 2});
    line.append({3});
    EXPECT_EQ(line.window(6), (BrailleCells{1, 2, 0, 3, 0, 0}));
    line.startMessage();
    // Until something is said after the key, the last message stays on the display.
    EXPECT_EQ(line.window(3), (BrailleCells{1, 2, 0}));
    line.append({9});
    EXPECT_EQ(line.window(3), (BrailleCells{9, 0, 0}));
}

TEST(BrailleLine, PansAWidthAtATimeAndStopsAtBothEnds) {
    BrailleLine line;
    line.append(run(1, 10));
    EXPECT_FALSE(line.panBack(4));
    EXPECT_TRUE(line.panForward(4));
    EXPECT_EQ(line.window(4), (BrailleCells{5, 6, 7, 8}));
    EXPECT_TRUE(line.panForward(4));
    EXPECT_EQ(line.window(4), (BrailleCells{9, 10, 0, 0}));
    EXPECT_FALSE(line.panForward(4));
    EXPECT_TRUE(line.panBack(4));
    EXPECT_EQ(line.window(4), (BrailleCells{5, 6, 7, 8}));
    line.panToEnd(4);
    EXPECT_EQ(line.window(4), (BrailleCells{9, 10, 0, 0}));
    line.panToStart();
    EXPECT_EQ(line.window(4), (BrailleCells{1, 2, 3, 4}));
}

TEST(BrailleLine, ANewMessageShowsFromItsStart) {
    BrailleLine line;
    line.append(run(1, 10));
    line.panForward(4);
    line.startMessage();
    line.append({42});
    EXPECT_EQ(line.window(2), (BrailleCells{42, 0}));
    EXPECT_FALSE(line.panForward(2));
}

TEST(BrailleLine, AnEndlessMessageKeepsItsNewestCells) {
    BrailleLine line;
    for (std::size_t i = 0; i < BrailleLine::MAX_CELLS; ++i) {
        line.append({7});
    }
    EXPECT_EQ(line.message().size(), BrailleLine::MAX_CELLS);
    EXPECT_EQ(line.message().back(), 7);
}

}  // namespace
