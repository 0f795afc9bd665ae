#include "display/attributed/zoom_attr_buff.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devices/headless/headless_screen.h"
#include "display/attributed/edit_attr_buff.h"
#include "display/graphics_mode.h"

namespace {

// Colours as the eight-colour screen shows them.
constexpr std::uint8_t WHITE = 7;
constexpr std::uint8_t YELLOW = 6;
constexpr std::uint8_t FILL = 1;

const std::string A_KANA = "\x82\xA0";  // あ

struct Area {
    int left, top, right, bottom;
};

int count(const platform::Framebuffer& fb, std::uint8_t colour, const Area& area) {
    int n = 0;
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            n += fb.at(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

int pixels(const Area& area) {
    return (area.right - area.left + 1) * (area.bottom - area.top + 1);
}

class ZoomAttrBuffTest : public ::testing::Test {
  protected:
    /// The glyph area of cell (column, row), `cells` wide, on the screen.
    static Area cell(const ZoomBox& box, int column, int row, int cells = 1) {
        const int left = box.rect.left + box.originX + box.columnPitch() * (column - 1) + 1;
        const int top = box.rect.top + box.originY + box.rowPitch() * (row - 1) + 1;
        return {left, top, left + box.cellWidth * cells - 1, top + box.cellHeight - 1};
    }
    /// Where the caret bar under cell (column, row) lies on the screen.
    static Area bar(const ZoomBox& box, int column, int row) {
        const Area c = cell(box, column, row);
        const int top = c.top + box.rowPitch() * 9 / 10;
        return {c.left, top, c.left + box.columnPitch(), top + box.charSize};
    }
    /// The bar's area without its last pixel column, which the next cell's bar also covers.
    static Area barOnly(const ZoomBox& box, int column, int row) {
        Area a = bar(box, column, row);
        a.right -= 1;
        return a;
    }
    /// A line with this text and the caret mark on byte caret, spread as the window builder
    /// leaves it.
    static std::unique_ptr<AttrBuff> lineWithCaret(const std::string& text, std::int16_t caret) {
        auto line = std::make_unique<AttrBuff>(80);
        line->setText(text);
        line->markEnd(static_cast<std::int16_t>(text.size()));
        line->attributes()[static_cast<std::size_t>(caret)] |= ATTR_CARET;
        line->spreadAttributes();
        return line;
    }

    platform::HeadlessScreen screen;
    GRAPHICS graphics{screen, 1, 0};
    platform::Framebuffer& fb = screen.framebuffer();
    // Size 2: cells 16 × 32, column pitch 17, row pitch 38; 22 columns and 2 rows.
    JBRect rect{10, 10, 400, 120};
};

TEST_F(ZoomAttrBuffTest, CaretBarLiesUnderATwoByteCharacterDrawnInItsLeadByteColour) {
    ZoomAttrBuff box(2, 0, rect);
    ASSERT_EQ(box.columns, 22);
    box.drawLine(*lineWithCaret(A_KANA + "b", 0));

    EXPECT_EQ(count(fb, YELLOW, bar(box, 1, 1)), pixels(bar(box, 1, 1)));
    // One bar only: nothing yellow below the second half of the character or under b.
    const Area underRest{bar(box, 1, 1).right + 1, bar(box, 1, 1).top, bar(box, 3, 1).right,
                         bar(box, 1, 1).bottom};
    EXPECT_EQ(count(fb, YELLOW, underRest), 0);
    // The character covers both cells, in yellow, with no white in it; b after it is white.
    EXPECT_GT(count(fb, YELLOW, cell(box, 1, 1)), 0);
    EXPECT_GT(count(fb, YELLOW, cell(box, 2, 1)), 0);
    EXPECT_EQ(count(fb, WHITE, cell(box, 1, 1, 2)), 0);
    EXPECT_GT(count(fb, WHITE, cell(box, 3, 1)), 0);
    EXPECT_EQ(count(fb, YELLOW, cell(box, 3, 1)), 0);
}

TEST_F(ZoomAttrBuffTest, CaretAfterTheLastCharacterGetsItsBar) {
    ZoomAttrBuff box(2, 0, rect);
    box.drawLine(*lineWithCaret("ab", 2));
    EXPECT_EQ(count(fb, YELLOW, bar(box, 3, 1)), pixels(bar(box, 3, 1)));
    EXPECT_EQ(count(fb, YELLOW, bar(box, 1, 1)), 0);
    EXPECT_GT(count(fb, WHITE, cell(box, 2, 1)), 0);
}

TEST_F(ZoomAttrBuffTest, CaretBarFollowsATwoByteCharacterToTheNextRow) {
    ZoomAttrBuff box(2, 0, rect);
    const std::string text = std::string(21, 'a') + A_KANA;  // one cell left for two
    box.drawLine(*lineWithCaret(text, 21));
    EXPECT_EQ(count(fb, YELLOW, bar(box, 1, 2)), pixels(bar(box, 1, 2)));
    EXPECT_EQ(count(fb, YELLOW, bar(box, 22, 1)), 0);
    EXPECT_GT(count(fb, YELLOW, cell(box, 1, 2, 2)), 0);
}

TEST_F(ZoomAttrBuffTest, TheSameTextAgainShowsTheLineWithTheCaretWhereItIsNow) {
    ZoomAttrBuff box(2, 0, rect);
    box.drawLine(*lineWithCaret("abc", 0));
    box.drawLine(*lineWithCaret("abc", 1));  // text unchanged, caret moved
    EXPECT_EQ(count(fb, YELLOW, bar(box, 2, 1)), pixels(bar(box, 2, 1)));
    EXPECT_EQ(count(fb, YELLOW, barOnly(box, 1, 1)), 0);
    EXPECT_GT(count(fb, WHITE, cell(box, 1, 1)), 0);
    EXPECT_GT(count(fb, YELLOW, cell(box, 2, 1)), 0);

    // Another box became the active one: drawing the same text again shows it, not an empty box.
    const ZoomAttrBuff other(1, 0, JBRect(10, 200, 300, 260));
    box.drawLine(*lineWithCaret("abc", 1));
    EXPECT_GT(count(fb, WHITE, cell(box, 1, 1)), 0);
    EXPECT_EQ(count(fb, YELLOW, bar(box, 2, 1)), pixels(bar(box, 2, 1)));
}

TEST_F(ZoomAttrBuffTest, EraseCaretBarPaintsTheLastBarInTheInteriorColour) {
    ZoomAttrBuff box(2, 0, rect);
    box.drawLine(*lineWithCaret("ab", 1));
    box.eraseCaretBar();
    EXPECT_EQ(count(fb, FILL, bar(box, 2, 1)), pixels(bar(box, 2, 1)));
}

TEST_F(ZoomAttrBuffTest, ShowScrollsALongLineToItsCaretAndRecordsTheText) {
    std::string text;
    for (int k = 0; k < 100; ++k) {
        text += static_cast<char>('a' + k / 10);  // ten a, ten b, ...
    }
    EditAttrBuff source(120);
    source.setText(text);
    ASSERT_EQ(source.setPosition(95), 0);
    // Size 1 across the screen: 79 columns, 2 rows, room for the whole window.
    ZoomAttrBuff box(1, 0, JBRect(0, 0, 639, 40));
    box.show(source);

    // The window starts at 20; lastShownText keeps its first 79 bytes.
    EXPECT_EQ(std::string(lastShownText().data(), 79), text.substr(20, 79));
    EXPECT_EQ(lastShownText()[79], '\0');
    // Byte 95 is cell 76 of the window.
    EXPECT_EQ(count(fb, YELLOW, bar(box, 76, 1)), pixels(bar(box, 76, 1)));
}

}  // namespace
