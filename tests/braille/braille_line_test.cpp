// The braille line: a message of everything said since the last key, shown a display's width at
// a time.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "devices/braille/braille_line.h"

namespace {

using platform::BrailleLine;
using reading::BrailleCells;

// Builds count cells numbered upwards from first, so run(1, 10) is 1 to 10. With no zero among
// them the line sees a single word, and each value tells its position in a window. The sum is cut
// to eight bits, so a run past 255 would wrap to 0 and put a blank in the middle.
reading::BrailleCells run(std::uint8_t first, std::size_t count) {
    reading::BrailleCells cells;
    for (std::size_t i = 0; i < count; ++i) {
        cells.push_back(static_cast<std::uint8_t>(first + i));
    }
    return cells;
}

TEST(BrailleLine, UtterancesUntilTheNextKeyMakeOneMessage) {
    BrailleLine line;
    line.append({1, 2});
    line.append({3});
    // The blank between 2 and 3 joins the two utterances; the last two zeros only fill the window
    // up to its width.
    EXPECT_EQ(line.window(6), (reading::BrailleCells{1, 2, 0, 3, 0, 0}));
    line.startMessage();
    // Until something is said after the key, the last message stays on the display.
    EXPECT_EQ(line.window(3), (reading::BrailleCells{1, 2, 0}));
    line.append({9});
    EXPECT_EQ(line.window(3), (reading::BrailleCells{9, 0, 0}));
}

TEST(BrailleLine, PansAWordLongerThanTheDisplayAWidthAtATimeAndStopsAtBothEnds) {
    BrailleLine line;
    line.append(run(1, 10));
    EXPECT_FALSE(line.panBack(4));
    EXPECT_TRUE(line.panForward(4));
    EXPECT_EQ(line.window(4), (reading::BrailleCells{5, 6, 7, 8}));
    EXPECT_TRUE(line.panForward(4));
    EXPECT_EQ(line.window(4), (reading::BrailleCells{9, 10, 0, 0}));
    // A refused pan must leave the window where it is: the next panBack shows 5 to 8, one step
    // back from 9.
    EXPECT_FALSE(line.panForward(4));
    EXPECT_TRUE(line.panBack(4));
    EXPECT_EQ(line.window(4), (reading::BrailleCells{5, 6, 7, 8}));
    // The width is needed here because where the last window starts depends on how the message
    // splits; the start is the same for every width.
    line.panToEnd(4);
    EXPECT_EQ(line.window(4), (reading::BrailleCells{9, 10, 0, 0}));
    line.panToStart();
    EXPECT_EQ(line.window(4), (reading::BrailleCells{1, 2, 3, 4}));
}

/// Cells for a text of letters and spaces: a letter is a cell of its own, a space a blank.
reading::BrailleCells cellsOf(std::string_view text) {
    reading::BrailleCells cells;
    for (const char c : text) {
        // A letter's character code serves as its cell, which is never 0, so textOf can turn it
        // back unchanged.
        cells.push_back(c == ' ' ? 0 : static_cast<std::uint8_t>(c));
    }
    return cells;
}

/// What a window shows, as text, its blank end left out.
std::string textOf(const reading::BrailleCells& window) {
    std::string text;
    for (const std::uint8_t cell : window) {
        text += cell == 0 ? ' ' : static_cast<char>(cell);
    }
    // For a window of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
    // is empty. Leading blanks are kept, so a window that wrongly started with one would fail the
    // comparison.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(BrailleLine, WindowsEndBetweenWordsAndPanningBackReturnsToTheSameWindows) {
    struct Case {
        const char* message;
        std::size_t width;
        std::vector<std::string> windows;
    };
    // In "a bcdefgh" at width 4 the long word starts a window of its own instead of filling the
    // two cells left after "a ", and is then cut into "bcde" and "fgh". In "abcdef gh" the rest
    // "ef" stands alone, since "ef gh" needs five cells.
    const Case cases[] = {
        {"abc defg hi", 5, {"abc", "defg", "hi"}},
        {"abcd efgh", 4, {"abcd", "efgh"}},                  // a word that ends with the window
        {"ab cd ef", 5, {"ab cd", "ef"}},                    // two words in one window
        {"ab   cd", 3, {"ab", "cd"}},                        // no window starts with blanks
        {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},  // split only where a word is too long
        {"abcdef gh", 4, {"abcd", "ef", "gh"}},
        {"a bcdefgh", 4, {"a", "bcde", "fgh"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " in " + std::to_string(c.width));
        BrailleLine line;
        line.append(cellsOf(c.message));
        std::vector<std::string> forward{textOf(line.window(c.width))};
        // The loop ends only when panForward returns false, which leaves the line on its last
        // window; the walk back starts from there.
        while (line.panForward(c.width)) {
            forward.push_back(textOf(line.window(c.width)));
        }
        EXPECT_EQ(forward, c.windows);
        std::vector<std::string> back{textOf(line.window(c.width))};
        while (line.panBack(c.width)) {
            back.push_back(textOf(line.window(c.width)));
        }
        EXPECT_EQ(back, std::vector<std::string>(c.windows.rbegin(), c.windows.rend()));
        line.panToEnd(c.width);
        EXPECT_EQ(textOf(line.window(c.width)), c.windows.back());
        line.panToStart();
        EXPECT_EQ(textOf(line.window(c.width)), c.windows.front());
    }
}

TEST(BrailleLine, ANewMessageShowsFromItsStart) {
    BrailleLine line;
    line.append(run(1, 10));
    // Moves the view off the start first; a position kept from the old message would not show 42
    // in the first cell.
    line.panForward(4);
    line.startMessage();
    line.append({42});
    EXPECT_EQ(line.window(2), (reading::BrailleCells{42, 0}));
    EXPECT_FALSE(line.panForward(2));
}

TEST(BrailleLine, AVerdictsMarkComesBeforeTheKeyItJudgedUntilTheNextKey) {
    BrailleLine line;
    line.startMessage();
    line.append({1, 2});
    line.append({3});
    line.panForward(3);
    // The view stood at the 3 after the pan, so this also checks that a mark brings it back to the
    // start.
    line.mark({8, 9});
    EXPECT_EQ(line.window(8), (reading::BrailleCells{8, 9, 0, 1, 2, 0, 3, 0})) << "shown from the mark";
    line.append({4});
    EXPECT_EQ(line.window(9), (reading::BrailleCells{8, 9, 0, 1, 2, 0, 3, 0, 4}));
    line.mark({7});
    EXPECT_EQ(line.window(5), (reading::BrailleCells{7, 0, 1, 2, 0})) << "one mark at a time";
    line.startMessage();
    line.append({5});
    EXPECT_EQ(line.window(3), (reading::BrailleCells{5, 0, 0})) << "the next key's message has none";
    line.startMessage();
    // The mark is the first thing after the key, so it has to drop the old message itself, and the
    // append that follows must not clear the mark again.
    line.mark({6});
    line.append({5});
    EXPECT_EQ(line.window(3), (reading::BrailleCells{6, 0, 5})) << "a mark before anything is said";
}

TEST(BrailleLine, ALeadingUtteranceGoesFirstAfterTheMarkAndIsShownFromTheStart) {
    BrailleLine line;
    line.startMessage();
    line.append({1, 2});
    line.append({3});
    line.panForward(3);
    line.lead({9});
    EXPECT_EQ(line.window(7), (reading::BrailleCells{9, 0, 1, 2, 0, 3, 0}));
    line.mark({8});
    // A later lead goes before an earlier one but still behind the mark: 8, then 7, then 9.
    line.lead({7});
    EXPECT_EQ(line.window(5), (reading::BrailleCells{8, 0, 7, 0, 9}));
    line.startMessage();
    line.lead({6});
    EXPECT_EQ(line.window(2), (reading::BrailleCells{6, 0})) << "a new message starts with it";
}

TEST(BrailleLine, AnUtteranceAfterOneThatEndsASentenceComesTwoBlanksAfterIt) {
    const std::uint8_t period = reading::cellOfDots("256");
    const std::uint8_t question = reading::cellOfDots("26");
    BrailleLine line;
    line.startMessage();
    // The last cell of the utterance already there decides the gap: two blanks after the period
    // and the question mark, one after the plain 3.
    line.append({1, period});
    line.append({2, question});
    line.append({3});
    line.append({4});
    EXPECT_EQ(line.window(12), (reading::BrailleCells{1, period, 0, 0, 2, question, 0, 0, 3, 0, 4, 0}));
}

TEST(BrailleLine, AnEndlessMessageKeepsItsNewestCells) {
    BrailleLine line;
    // Each append after the first adds a blank as well as its cell, so untrimmed the message would
    // hold 2 * MAX_CELLS - 1 cells; the oldest have to go.
    for (std::size_t i = 0; i < BrailleLine::MAX_CELLS; ++i) {
        line.append({7});
    }
    EXPECT_EQ(line.message().size(), BrailleLine::MAX_CELLS);
    EXPECT_EQ(line.message().back(), 7);
    line.mark({9});
    // The line is already full, so these appends force more trimming, which must take cells from
    // behind the mark and not the mark itself.
    for (int i = 0; i < 3; ++i) {
        line.append({7});
    }
    EXPECT_LE(line.message().size(), BrailleLine::MAX_CELLS);
    EXPECT_EQ(line.message().front(), 9) << "the mark stays";
}

}  // namespace
