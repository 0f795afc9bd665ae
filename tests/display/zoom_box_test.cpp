// ZoomBox: grid geometry, the frame and interior it draws, writing text cell by cell, and the
// rule that a box which is not the active one redraws itself empty before it writes or goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display_observer.h"
#include "display/graphics_device.h"
#include "display/zoom_box.h"
#include "framebuffer_probe.h"
#include "platform/sjis.h"

using namespace display_test;

namespace {

constexpr std::uint8_t TEXT = 7;  // text colour 15 as the screen shows it
// The frame and interior colours a box shows as long as setColors has not been called on it.
constexpr std::uint8_t FRAME = 3;
constexpr std::uint8_t FILL = 1;

const char* const GOU = "\x8D\x87";   // 合
const char* const KAKU = "\x8A\x69";  // 格

std::string sjis(std::string_view utf8) {
    // Lets the tests write Japanese text readably, while the box is given the Shift JIS bytes it
    // works with.
    return platform::utf8ToSjis(utf8).value();
}

/// The screen rectangle of cell (column, row) of a box, from the box's own record.
JBRect cellOnScreen(const ZoomBox& box, int column, int row, int cells = 1) {
    // Columns and rows count from 1, and the final + 1 steps over the frame. For the menu box,
    // with left 1 and centred origin 7, column 1 starts at 1 + 7 + 1 = 9 and column 2 one pitch of
    // 26 later, at 35.
    const int left = box.rect.left + box.originX + box.columnPitch() * (column - 1) + 1;
    const int top = box.rect.top + box.originY + box.rowPitch() * (row - 1) + 1;
    // The right edge grows by whole cell widths and not by pitches, because a two-byte character
    // is one glyph of double width with no gap in its middle. On the menu box it covers 48 pixels,
    // columns 9 to 56.
    return JBRect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                  static_cast<std::int16_t>(left + box.cellWidth * cells - 1),
                  static_cast<std::int16_t>(top + box.cellHeight - 1));
}

bool hasInk(const platform::Framebuffer& fb, const JBRect& area) {
    // Looks for the default text colour only, so it does not see text written after setColors has
    // chosen another one.
    return countColour(fb, TEXT, area) > 0;
}

/// The box's rectangle as constructed: frame on the outermost pixels, interior filled.
void expectDrawnEmpty(const platform::Framebuffer& fb, const JBRect& r, std::uint8_t frame = FRAME,
                      std::uint8_t fill = FILL) {
    // Adding 1 to a 16-bit coordinate gives an int, which a braced JBRect would reject as
    // narrowing.
    const auto b = [](int v) { return static_cast<std::int16_t>(v); };
    EXPECT_TRUE(allColour(fb, frame, {r.left, r.top, r.right, r.top}));
    EXPECT_TRUE(allColour(fb, frame, {r.left, r.bottom, r.right, r.bottom}));
    EXPECT_TRUE(allColour(fb, frame, {r.left, r.top, r.left, r.bottom}));
    EXPECT_TRUE(allColour(fb, frame, {r.right, r.top, r.right, r.bottom}));
    // Starts one pixel inside the frame and requires every pixel to have the fill colour, so any
    // text left in the box fails here.
    EXPECT_TRUE(allColour(fb, fill, {b(r.left + 1), b(r.top + 1), b(r.right - 1), b(r.bottom - 1)}));
}

// Gives each test its own screen and graphics mode for the boxes to draw on.
class ZoomBoxTest : public ::testing::Test {
  protected:
    GraphicsSession session;
    platform::Framebuffer& fb = session.fb();
};

// One box and what it should measure. The centred values are the origin after centre(), and the
// last pair is where the top left pixel of cell (1, 1) then falls on the screen.
struct GeometryCase {
    const char* name;
    JBRect rect;
    std::int16_t charSize;
    std::int16_t cellWidth, cellHeight, columnPitch, rowPitch, width, height, columns, rows;
    std::int16_t centredX, centredY;
    std::int16_t firstCellScreenX, firstCellScreenY;
};

// The menu row worked through: the width is 639 - 1 = 638, and 638 / 26 gives 24 columns; the
// height is 349, and 349 / 57 gives 6 rows. Centring halves what is left over: (638 - 624) / 2 = 7
// and (349 - 342) / 2 = 3, rounded down. The first cell is then at 1 + 7 + 1 = 9 and 50 + 3 + 1 =
// 54.
const GeometryCase GEOMETRY[] = {
    {"title", {1, 1, 639, 30}, 1, 8, 16, 8, 19, 638, 29, 79, 1, 3, 5, 5, 7},
    {"menu", {1, 50, 639, 399}, 3, 24, 48, 26, 57, 638, 349, 24, 6, 7, 3, 9, 54},
    {"size ten", {1, 40, 130, 240}, 10, 80, 160, 88, 192, 129, 200, 1, 1, 20, 4, 22, 45},
    {"verdict", {450, 1, 600, 399}, 6, 48, 96, 52, 115, 150, 398, 2, 3, 23, 26, 474, 28},
};

TEST_F(ZoomBoxTest, ConstructionMeasuresTheGridDrawsTheBoxAndCentringPlacesTheFirstCell) {
    for (const GeometryCase& c : GEOMETRY) {
        SCOPED_TRACE(c.name);
        bgi::cleardevice();
        ZoomBox box(c.charSize, 0, c.rect);
        EXPECT_EQ(box.cellWidth, c.cellWidth);
        EXPECT_EQ(box.cellHeight, c.cellHeight);
        EXPECT_EQ(box.columnPitch(), c.columnPitch);
        EXPECT_EQ(box.rowPitch(), c.rowPitch);
        EXPECT_EQ(box.width, c.width);
        EXPECT_EQ(box.height, c.height);
        EXPECT_EQ(box.columns, c.columns);
        EXPECT_EQ(box.rows, c.rows);
        EXPECT_EQ(box.originX, 0);
        EXPECT_EQ(box.cursorColumn, 1);
        EXPECT_EQ(box.cursorRow, 1);
        expectDrawnEmpty(fb, c.rect);
        const auto b = [](int v) { return static_cast<std::int16_t>(v); };
        // Every pixel outside the box is still black. JBRect counts both edges in its width, so it
        // is one more than the box's own width, which is right minus left.
        EXPECT_EQ(countColour(fb, 0, wholeScreen()), 640 * 400 - c.rect.width() * c.rect.height());
        // Construction leaves the viewport set to the box's rectangle, and later drawing and
        // centring depend on that.
        EXPECT_EQ(viewportSettings().left, c.rect.left);
        EXPECT_EQ(viewportSettings().bottom, c.rect.bottom);

        box.centre();
        EXPECT_EQ(box.originX, c.centredX);
        EXPECT_EQ(box.originY, c.centredY);
        // A replacement box (a control byte) has ink on its cell's edges, so the drawn cell's
        // place shows exactly.
        ASSERT_EQ(box.putString("\x01"), c.columns * c.rows == 1 ? BOX_FULL : 0);
        const auto ink = inkBounds(fb, TEXT, c.rect);
        ASSERT_TRUE(ink);
        const JBRect cell(c.firstCellScreenX, c.firstCellScreenY, b(c.firstCellScreenX + c.cellWidth - 1),
                          b(c.firstCellScreenY + c.cellHeight - 1));
        EXPECT_GE(ink->left, cell.left);
        // The outline may sit one font pixel inside its cell, and at this size a font pixel is
        // charSize screen pixels wide.
        EXPECT_LE(ink->left, cell.left + c.charSize);
        EXPECT_LE(ink->right, cell.right);
        EXPECT_GE(ink->top, cell.top);
        EXPECT_LE(ink->bottom, cell.bottom);
        // Ties the helper to the table's fixed numbers, since the tests below rely on it to find
        // cells.
        EXPECT_EQ(cellOnScreen(box, 1, 1), cell);
    }
}

TEST_F(ZoomBoxTest, ASizeTenBoxDrawsAOneByteCharacterButRefusesATwoByteOne) {
    const JBRect rect(1, 40, 130, 240);
    {
        ZoomBox box(10, 0, rect);
        EXPECT_EQ(box.putString("A"),
                  BOX_FULL);  // its only cell is used, so the cursor has passed the last row
        EXPECT_TRUE(hasInk(fb, cellOnScreen(box, 1, 1)));
    }
    {
        ZoomBox box(10, 0, rect);
        // The box has a single column 80 pixels wide and a kanji needs two, so no row can ever
        // take it. The result is the same as for the "A" above, but this time nothing has been
        // drawn.
        EXPECT_EQ(box.putString(GOU), BOX_FULL);
        EXPECT_EQ(countColour(fb, TEXT, rect), 0);
        expectDrawnEmpty(fb, rect);
    }
}

TEST_F(ZoomBoxTest, TheVerdictPutsOneKanjiOnEachOfTwoRowsAndTheMarkOnTheThird) {
    ZoomBox box(6, 0, {450, 1, 600, 399});
    box.centre();
    // The box has 2 columns and 3 rows. Each kanji fills a row, and the mark takes only the first
    // cell of row 3, which leaves the cursor at column 2.
    EXPECT_EQ(box.putString(sjis("合格!")), 0);
    EXPECT_EQ(box.cursorColumn, 2);
    EXPECT_EQ(box.cursorRow, 3);

    auto reference = std::make_unique<platform::HeadlessScreen>();
    // The device keeps its own colour, text size and position, so using it does not disturb the
    // box's drawing state.
    bgi::GraphicsDevice device;  // draws the expected glyphs where the cells are
    device.open(reference->framebuffer());
    device.setTextStyle(0, 0, 6);
    // Only the low three bits count, so 15 shows as 7, the same colour as TEXT.
    device.setColor(15);
    const std::pair<std::string, JBRect> placed[] = {{GOU, cellOnScreen(box, 1, 1, 2)},
                                                     {KAKU, cellOnScreen(box, 1, 2, 2)},
                                                     {"!", cellOnScreen(box, 1, 3)}};
    for (const auto& [character, cell] : placed) {
        device.moveTo(cell.left, cell.top);
        device.outText(character);
    }
    for (const auto& [character, cell] : placed) {
        // Compares the amount of ink and not the pixels themselves, because the box has a filled
        // interior and the reference screen a black one.
        EXPECT_EQ(countColour(fb, TEXT, cell), countColour(reference->framebuffer(), 7, cell));
        EXPECT_GT(countColour(fb, TEXT, cell), 0);
    }
    // Equal totals over the whole screen mean that the box put no text outside the three cells.
    EXPECT_EQ(countColour(fb, TEXT, wholeScreen()), countColour(reference->framebuffer(), 7, wholeScreen()));
    EXPECT_FALSE(hasInk(fb, cellOnScreen(box, 2, 3)));
}

TEST_F(ZoomBoxTest, TheLastCellOfTheLastRowIsWrittenAndThenTheBoxIsFull) {
    ZoomBox box(1, 0, {1, 1, 639, 30});
    box.putString("");  // putChar draws in the current colour; an empty text sets the text colour
    box.setCursor(79, 1);
    // BOX_FULL does not mean that the character was refused. It was drawn, and the cursor then
    // moved past the only row, as the next two checks show.
    EXPECT_EQ(box.putChar("A"), BOX_FULL);
    EXPECT_TRUE(hasInk(fb, cellOnScreen(box, 79, 1)));
    EXPECT_EQ(box.cursorRow, 2);
    // Nothing more is drawn once the cursor has passed the last row.
    const auto before = session.snapshot();
    EXPECT_EQ(box.putString("B"), BOX_FULL);
    EXPECT_TRUE(sameArea(fb, *before, wholeScreen()));

    // Moving the cursor back makes the box writable again, and putString reports the filled last
    // cell just as putChar does.
    box.setCursor(79, 1);
    EXPECT_EQ(box.putString("A"), BOX_FULL);
}

TEST_F(ZoomBoxTest, ATwoByteCharacterThatFindsOneCellLeftGoesToTheNextRow) {
    struct Case {
        const char* name;
        std::string before;  // what fills row 1 up to column 23
    };
    // All three leave the cursor at column 24 of 24. The last gets there with 7 two-byte
    // characters, which take 14 cells, and 9 single ones, together 23.
    const Case cases[] = {
        {"cursor set to the last column", ""},
        {"twenty-three cells of text", std::string(23, 'A')},
        {"two-byte characters and one half-width one", sjis("数字で選んでね") + std::string(9, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZoomBox box(3, 0, {1, 50, 639, 399});
        if (c.before.empty()) {
            box.setCursor(24, 1);
        } else {
            ASSERT_EQ(box.putString(c.before), 0);
            ASSERT_EQ(box.cursorColumn, 24);
        }
        // The kanji needs two cells and only column 24 is free, so that cell is left blank and the
        // character takes columns 1 and 2 of row 2.
        EXPECT_EQ(box.putString(GOU), 0);
        EXPECT_FALSE(hasInk(fb, cellOnScreen(box, 24, 1)));
        EXPECT_TRUE(hasInk(fb, cellOnScreen(box, 1, 2, 2)));
        EXPECT_EQ(box.cursorColumn, 3);
        EXPECT_EQ(box.cursorRow, 2);
    }
}

TEST_F(ZoomBoxTest, TheMenuTextFillsSixRowsOfTheMenuPanel) {
    // The runs of spaces do the line breaking. The heading takes 3 + 14 + 6 = 23 cells, so the
    // full-width 1 no longer fits and opens row 2. Each of the next four rows is padded to exactly
    // 24 cells, and the last holds 22, which leaves the cursor at column 23.
    const std::string menu =
        sjis(std::string("   数字で選んでね") + std::string(6, ' ') + "１　練習　" + std::string(14, ' ') +
             "２　ｱﾙﾌｧﾍﾞｯﾄ挑戦" + std::string(8, ' ') + "３　ｶﾅ挑戦　" + std::string(12, ' ') +
             "４　その他挑戦　" + std::string(8, ' ') + "５ やめる  ？ ﾚﾍﾞﾙ ｸﾘｱ");
    // A check on the conversion: 23 + 4 × 24 + 22 = 141 bytes, one per cell. A different length
    // would shift every row after it.
    ASSERT_EQ(menu.size(), 141u);
    ZoomBox box(3, 0, {1, 50, 639, 399});
    box.centre();
    EXPECT_EQ(box.putString(menu), 0);
    EXPECT_EQ(box.cursorRow, 6);
    EXPECT_EQ(box.cursorColumn, 23);
    // Every row after the first starts with its full-width digit; column 24 of row 1 stays empty.
    EXPECT_FALSE(hasInk(fb, cellOnScreen(box, 24, 1)));
    for (int row = 2; row <= 6; ++row)
        EXPECT_TRUE(hasInk(fb, cellOnScreen(box, 1, row, 2))) << row;
    EXPECT_TRUE(hasInk(fb, cellOnScreen(box, 4, 1, 2)));  // 数 after three spaces
}

TEST_F(ZoomBoxTest, WritingIntoABoxThatIsNotActiveWipesItAndStartsAtTheUncentredFirstCell) {
    const JBRect rectA(1, 1, 300, 100);
    const JBRect rectB(320, 1, 639, 100);
    ZoomBox a(2, 0, rectA);
    ZoomBox b(2, 0, rectB);
    EXPECT_EQ(b.serial, a.serial + 1);
    // Constructing a box makes it the active one, so A has already lost that place without being
    // touched.
    EXPECT_EQ(lastActiveSerial(), b.serial);
    b.centre();
    b.putString("BB");
    a.centre();  // A is not active: this works on B's viewport and does not activate A
    a.putString("AAAA");
    EXPECT_EQ(lastActiveSerial(), a.serial);
    b.putString("bb");
    EXPECT_EQ(lastActiveSerial(), b.serial);
    b.centre();
    b.putString("B");
    // Taken with B active, centred and written, so that A's wipe can be shown to leave B's
    // rectangle as it was.
    const auto before = session.snapshot();

    EXPECT_EQ(a.putString("C"), 0);
    EXPECT_EQ(lastActiveSerial(), a.serial);
    // Being activated again discards the centring. A caller that wants centred text has to call
    // centre() after the box has become active, not before.
    EXPECT_EQ(a.originX, 0);
    EXPECT_EQ(a.cursorColumn, 2);
    EXPECT_TRUE(sameArea(fb, *before, rectB));
    const auto ink = inkBounds(fb, TEXT, rectA);
    ASSERT_TRUE(ink);
    EXPECT_GE(ink->left, rectA.left + 1);
    // With origin 0 the first cell starts at left + 1 and is 16 pixels wide at size 2, so it ends
    // at left + 16.
    EXPECT_LE(ink->right, rectA.left + 16);  // one size-2 cell at (1, 1), nothing of "AAAA" left
    EXPECT_GE(ink->top, rectA.top + 1);
}

TEST_F(ZoomBoxTest, DestroyingABoxBlacksOutItsRectangleAndLeavesTheOthers) {
    const JBRect rectA(1, 1, 300, 100);
    const JBRect rectB(320, 1, 639, 100);
    // Held by pointer so that the boxes can be destroyed at chosen moments and in an order other
    // than the reverse of their construction.
    auto a = std::make_unique<ZoomBox>(2, 0, rectA);
    a->putString("AAAA");
    auto b = std::make_unique<ZoomBox>(2, 0, rectB);
    b->putString("BBBB");
    const auto withBoth = session.snapshot();
    // Saved now because the box is gone by the time its number is compared.
    const std::int16_t serialA = a->serial;

    a.reset();  // not the active one: re-activated, then blacked out
    EXPECT_TRUE(allColour(fb, 0, rectA));
    EXPECT_TRUE(sameArea(fb, *withBoth, rectB));
    EXPECT_EQ(lastActiveSerial(), serialA);

    // The destroyed box's number stays active, so B redraws itself before writing again.
    b->putString("b");
    EXPECT_EQ(lastActiveSerial(), b->serial);
    // All the ink in the box lies in its first cell, so the redraw removed the earlier "BBBB".
    EXPECT_EQ(countColour(fb, TEXT, rectB), countColour(fb, TEXT, cellOnScreen(*b, 1, 1)));
    b.reset();  // the active one
    EXPECT_TRUE(allColour(fb, 0, wholeScreen()));
}

TEST_F(ZoomBoxTest, SetColorsAloneDrawsNothingAndTakesEffectAtTheNextWriteAndRedraw) {
    const JBRect rect(10, 10, 200, 100);
    ZoomBox box(2, 0, rect);
    const auto before = session.snapshot();
    // The order is text, frame, interior, as the colours found below show.
    box.setColors(2, 4, 5);
    EXPECT_TRUE(sameArea(fb, *before, wholeScreen()));

    box.putString("A");
    EXPECT_GT(countColour(fb, 2, cellOnScreen(box, 1, 1)), 0);
    EXPECT_EQ(countColour(fb, TEXT, rect), 0);
    expectDrawnEmpty(*before, rect);  // frame and interior still the old colours until redraw

    box.redraw();
    // The redraw paints the frame and interior afresh and does not write the text again, so the
    // "A" is gone although the cursor still stands after it.
    expectDrawnEmpty(fb, rect, 4, 5);
    EXPECT_EQ(box.cursorColumn, 2);  // redraw keeps the cursor
}

TEST_F(ZoomBoxTest, AnEmptyTextActivatesTheBoxAndDrawsNothing) {
    const JBRect rectA(1, 1, 300, 100);
    ZoomBox a(2, 0, rectA);
    a.putString("AAAA");
    ZoomBox b(2, 0, {320, 1, 639, 100});
    // B was constructed last and is active, so even an empty text makes A redraw itself: "AAAA"
    // disappears and the cursor returns to the first cell.
    EXPECT_EQ(a.putString(""), 0);
    EXPECT_EQ(lastActiveSerial(), a.serial);
    EXPECT_EQ(countColour(fb, TEXT, rectA), 0);
    expectDrawnEmpty(fb, rectA);
    EXPECT_EQ(a.cursorColumn, 1);
}

TEST_F(ZoomBoxTest, TextEndsAtItsFirstZeroByteAndALoneLeadByteIsOneCell) {
    ZoomBox box(1, 0, {1, 1, 639, 30});
    // The length of 5 passes the bytes after the zero into the call. Only "AB" is written, and the
    // cursor stops at column 3.
    EXPECT_EQ(box.putString(std::string_view("AB\0CD", 5)), 0);
    EXPECT_EQ(box.cursorColumn, 3);
    // With no trail byte to go with it, the lead byte is drawn as a replacement box in cell 3 and
    // moves the cursor by one column, not two.
    EXPECT_EQ(box.putString("\x88"), 0);
    EXPECT_EQ(box.cursorColumn, 4);
    EXPECT_TRUE(hasInk(fb, cellOnScreen(box, 3, 1)));
    EXPECT_FALSE(hasInk(fb, cellOnScreen(box, 4, 1)));
}

TEST_F(ZoomBoxTest, EachConstructionTakesTheNextSerial) {
    // The numbers are checked relative to this start, so the test does not depend on how many
    // boxes were made before it.
    const std::int16_t start = serialCounter();
    ZoomBox first(1, 0, {1, 1, 100, 30});
    ZoomBox second(1, 0, {1, 40, 100, 70});
    EXPECT_EQ(first.serial, start + 1);
    EXPECT_EQ(second.serial, start + 2);
    EXPECT_EQ(serialCounter(), start + 2);
    // Activating a box changes which serial is the active one but uses up no new number.
    second.activate();
    first.activate();
    EXPECT_EQ(serialCounter(), start + 2);
    EXPECT_EQ(lastActiveSerial(), first.serial);
}

// Keeps all three kinds of event in one list, so their order is checked as well as their content.
class TranscriptObserver : public DisplayObserver {
  public:
    void boxText(const JBRect& rect, std::string_view text) override {
        events.push_back("text " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
                         std::string(text));
    }
    void screenCleared() override { events.push_back("clear"); }
    void boxErased(const JBRect& rect) override { events.push_back("erased " + std::to_string(rect.left)); }
    std::vector<std::string> events;
};

TEST_F(ZoomBoxTest, TheGraphicsModesObserverIsToldOfEveryTextAndErasedBox) {
    TranscriptObserver observer;
    {
        // Declared before the box and therefore destroyed after it, so the box's erasure happens
        // while this graphics mode and its observer are still in place.
        GRAPHICS watched(*session.screen, 1, 0, &observer);
        ZoomBox box(1, 0, {5, 6, 300, 30});
        // Eight bytes with a zero after "hi". The observer is given the text only up to that zero,
        // as it is drawn.
        box.putString(std::string_view("hi\0there", 8));
        box.putString("");
    }
    {
        GRAPHICS unwatched(*session.screen, 1, 0);
        ZoomBox unobserved(1, 0, {5, 6, 300, 30});
        unobserved.putString("x");
    }
    // An empty text is reported too, which explains the entry that ends in a space. The list holds
    // no "clear", since starting graphics is not announced, and nothing from the unwatched box.
    EXPECT_EQ(observer.events, (std::vector<std::string>{"text 5,6 hi", "text 5,6 ", "erased 5"}));
}

}  // namespace
