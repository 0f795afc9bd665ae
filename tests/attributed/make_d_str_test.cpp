#include "display/attributed/make_d_str.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A source buffer holding exactly this text.
AttrBuff sourceOf(std::string_view text) {
    AttrBuff source(static_cast<std::int16_t>(text.size()));
    source.setText(text);
    return source;
}

std::vector<int> attributesOf(const AttrBuff& buffer, std::size_t count) {
    return {buffer.attributes().begin(), buffer.attributes().begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(MakeDStr, ExpandsATabToTheNextStopAndMarksTheEnd) {
    const AttrBuff source = sourceOf("a\tb");
    AttrBuff line(80);
    MakeDStr maker(&source, 10, 4);
    maker.setTarget(&line);
    EXPECT_EQ(maker.make(0), 0);
    EXPECT_EQ(line.textView(), "a   b");
    EXPECT_EQ(attributesOf(line, 6),
              (std::vector<int>{ATTR_CARET, ATTR_TAB, ATTR_TAB, ATTR_TAB, 0, ATTR_END}));
    EXPECT_EQ(maker.getConsumed(), 4);  // a, tab, b and the terminator
}

TEST(MakeDStr, TabStopsCountFromTheLastTab) {
    const AttrBuff source = sourceOf("ab\tc\t\tdefgh\t");
    MakeDStr maker(&source, 10, 4);
    EXPECT_EQ(maker.tabFill(2), 2);   // two bytes since the start
    EXPECT_EQ(maker.tabFill(4), 3);   // c since the first tab
    EXPECT_EQ(maker.tabFill(5), 4);   // a tab right after a tab fills a whole stop
    EXPECT_EQ(maker.tabFill(11), 3);  // five bytes since the tab: 5 mod 4 = 1
    MakeDStr zeroWidth(&source, 10, 0);
    EXPECT_EQ(zeroWidth.tabFill(2), 1);
}

TEST(MakeDStr, ATabThatFillsTheWindowCutsTheLine) {
    const AttrBuff source = sourceOf("ab\tc");
    AttrBuff line(3);
    MakeDStr maker(&source, 10, 4);
    maker.setTarget(&line);
    EXPECT_EQ(maker.buildLine(-1), 1);
    EXPECT_EQ(line.textView(), "ab ");
    EXPECT_EQ(attributesOf(line, 4), (std::vector<int>{0, 0, ATTR_TAB, ATTR_CUT}));
    EXPECT_EQ(maker.getConsumed(), 3);
}

TEST(MakeDStr, ScrollsByTheStepUntilTheCaretIsInTheWindow) {
    const std::string text(100, 'x');
    const AttrBuff source = sourceOf(text);
    AttrBuff line(80);
    MakeDStr maker(&source, 10, 4);
    maker.setTarget(&line);
    // 0 and 10 take bytes up to 79 and 89; 20 is the first start whose 80 bytes hold 95.
    EXPECT_EQ(maker.make(95), 1);
    EXPECT_EQ(maker.getStart(), 20);
    EXPECT_EQ(maker.getConsumed(), 80);
    EXPECT_EQ(line.textView(), text.substr(20, 80));
    EXPECT_EQ(line.attributes()[80], ATTR_CUT);
    EXPECT_EQ(line.attributes()[75], ATTR_CARET);

    // The same maker scrolls back for a caret before its window.
    EXPECT_EQ(maker.make(5), 1);
    EXPECT_EQ(maker.getStart(), 0);
    EXPECT_EQ(line.attributes()[5], ATTR_CARET);

    // A caret just after the last byte is inside the window that holds the terminator.
    EXPECT_EQ(maker.make(100), 0);
    EXPECT_EQ(maker.getStart(), 30);
    EXPECT_EQ(line.attributes()[70], ATTR_CARET | ATTR_END);
}

TEST(MakeDStr, LeavesATwoByteCharacterThatWouldBeCutForTheNextWindow) {
    const AttrBuff source = sourceOf("abcd\x82\xA0");
    AttrBuff line(5);
    MakeDStr maker(&source, 2, 4);
    maker.setTarget(&line);
    EXPECT_EQ(maker.make(0), 1);
    EXPECT_EQ(line.textView(), "abcd");
    EXPECT_EQ(line.attributes()[4], ATTR_CUT);
    EXPECT_EQ(maker.getConsumed(), 4);

    // With the caret on that character the window moves on and shows it whole, both bytes
    // carrying the caret.
    EXPECT_EQ(maker.make(4), 0);
    EXPECT_EQ(maker.getStart(), 2);
    EXPECT_EQ(line.textView(), "cd\x82\xA0");
    EXPECT_EQ(attributesOf(line, 5), (std::vector<int>{0, 0, ATTR_CARET, ATTR_CARET, ATTR_END}));
}

TEST(MakeDStr, NeverStartsAWindowOnATrailByte) {
    const AttrBuff source = sourceOf("a\x82\xA0\x82\xA0\x82\xA0");
    AttrBuff line(4);
    MakeDStr maker(&source, 2, 4);
    maker.setTarget(&line);
    // Starts 0, then 2 (a trail byte, so 1), 3, 5.
    EXPECT_EQ(maker.make(7), 0);
    EXPECT_EQ(maker.getStart(), 5);
    EXPECT_EQ(line.textView(), "\x82\xA0");
}

TEST(MakeDStr, AlwaysEndsWhenNoWindowCanHoldTheCaret) {
    const std::string single(100, 'x');
    std::string doubled;
    for (int k = 0; k < 50; ++k) {
        doubled += "\x82\xA0";
    }
    struct Case {
        const char* what;
        const std::string& text;
        std::int16_t window;
        std::int16_t step;
        std::int16_t caret;
    };
    const Case cases[] = {
        {"window narrower than the step", single, 5, 10, 7},
        {"step of one byte on two-byte text", doubled, 80, 1, 98},
        {"step of zero", single, 80, 0, 95},
        {"negative step", single, 80, -10, 95},
        {"empty window", single, 0, 10, 50},
        {"caret past the text's end", single, 80, 10, 200},
        {"negative caret", single, 80, 10, -5},
    };
    for (const Case& c : cases) {
        const AttrBuff source = sourceOf(c.text);
        AttrBuff line(c.window);
        MakeDStr maker(&source, c.step, 4);
        maker.setTarget(&line);
        maker.make(c.caret);
        EXPECT_GE(maker.getStart(), 0) << c.what;
        EXPECT_LE(maker.getStart(), source.length()) << c.what;
    }

    // A caret past the end shows the text's end.
    const AttrBuff source = sourceOf(single);
    AttrBuff line(80);
    MakeDStr maker(&source, 10, 4);
    maker.setTarget(&line);
    EXPECT_EQ(maker.make(200), 0);
    EXPECT_EQ(maker.getStart(), 30);
}

}  // namespace
