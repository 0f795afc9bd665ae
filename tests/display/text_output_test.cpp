// outtext: glyphs from the built-in font, magnification, the replacement box, and characters
// whose cell does not lie wholly inside the viewport.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/bgi.h"
#include "display/font/glyph_font.h"
#include "framebuffer_probe.h"
#include "platform/sjis.h"

using namespace display_test;

namespace {

/// The glyph of a code point as the Unifont source file has it, one string of '#' and '.' per
/// pixel row; empty when the file or the glyph is missing.
std::vector<std::string> sourceGlyph(char32_t codePoint) {
    // If the file cannot be opened, the stream is in a failed state, the first getline returns
    // false and the result is empty, just as for a glyph that is not listed.
    std::ifstream hex(RAVIK_UNIFONT_HEX);
    std::ostringstream key;
    key << std::hex << std::uppercase;
    // The width applies only to the next item written, which is the number, so the colon gets no
    // padding. 'A' becomes "0041:" and U+5408 becomes "5408:".
    key.width(4);
    key.fill('0');
    key << static_cast<unsigned>(codePoint) << ':';
    std::string line;
    while (std::getline(hex, line)) {
        if (line.rfind(key.str(), 0) != 0)
            continue;
        const std::string bits = line.substr(key.str().size());
        // Each glyph has 16 rows. 32 hex digits make 2 per row, a glyph 8 pixels wide; 64 digits
        // make 4 per row, a glyph 16 pixels wide.
        const std::size_t hexPerRow = bits.size() / 16;
        std::vector<std::string> rows;
        for (std::size_t row = 0; row < 16; ++row) {
            const auto value = std::stoul(bits.substr(row * hexPerRow, hexPerRow), nullptr, 16);
            std::string text;
            for (std::size_t bit = 0; bit < hexPerRow * 4; ++bit) {
                // The highest bit of a row is its leftmost pixel. In a row of two digits, 18 is
                // 00011000 and gives "...##...".
                text += (value & (1ul << (hexPerRow * 4 - 1 - bit))) ? '#' : '.';
            }
            rows.push_back(text);
        }
        return rows;
    }
    return {};
}

/// The cell at (left, top) read back as '#' for the colour and '.' otherwise.
std::vector<std::string> drawnCell(const platform::Framebuffer& fb, int left, int top, int width, int height,
                                   std::uint8_t colour) {
    // Rows have the same form as those of sourceGlyph, so the two results can be compared
    // directly, and a failure prints both as pictures.
    std::vector<std::string> rows;
    for (int y = top; y < top + height; ++y) {
        std::string text;
        for (int x = left; x < left + width; ++x)
            text += fb.at(x, y) == colour ? '#' : '.';
        rows.push_back(text);
    }
    return rows;
}

// Each test gets its own session, so the text size, colour and position set by one test do not
// reach the next.
class TextOutput : public ::testing::Test {
  protected:
    GraphicsSession session;
    platform::Framebuffer& fb = session.fb();
};

TEST_F(TextOutput, CharactersAreDrawnWithTheirUnifontGlyphsDecodedFromShiftJis) {
    struct Case {
        const char* sjis;
        char32_t codePoint;
        int cellWidth;
    };
    // The last column is the cell width expected on the screen. One-byte characters take 8 pixels
    // and two-byte ones 16, whichever script they belong to.
    const Case cases[] = {
        {"A", U'A', 8},               // ASCII
        {"\xB1", U'\uFF71', 8},       // half-width katakana a stays half-width
        {"\x5C", U'\u00A5', 8},       // the yen sign, as the key that gives 5Ch is marked
        {"\x83\x41", U'\u30A2', 16},  // katakana a
        {"\x8D\x87", U'\u5408', 16},  // kanji
        {"\x91\x49", U'\u9078', 16},  // kanji whose trail byte is also an ASCII letter
        {"\x81\x49", U'\uFF01', 16},  // full-width exclamation mark
    };
    for (const Case& c : cases) {
        const auto expected = sourceGlyph(c.codePoint);
        // Without the source file there is nothing to compare with, so the whole test is skipped
        // instead of failing.
        if (expected.empty())
            GTEST_SKIP() << "the Unifont source " << RAVIK_UNIFONT_HEX << " is not installed";
        bgi::cleardevice();
        bgi::setcolor(6);
        bgi::moveto(40, 30);
        bgi::outtext(c.sjis);
        // The whole cell is compared, background included, so an extra pixel fails as surely as a
        // missing one.
        EXPECT_EQ(drawnCell(fb, 40, 30, c.cellWidth, 16, 6), expected)
            << "U+" << std::hex << static_cast<unsigned>(c.codePoint);
        // Nothing outside the cell.
        EXPECT_EQ(countColour(fb, 6, wholeScreen()), countColour(fb, 6, {40, 30, 39 + 16, 45}));
        // The area checked just above is 16 columns wide for every case. For a character 8 wide,
        // this also shows that columns 48 to 60 right of its cell stay empty.
        EXPECT_EQ(countColour(fb, 6, {static_cast<std::int16_t>(40 + c.cellWidth), 30, 60, 45}), 0);
    }
}

// Asks the font directly and needs no graphics session. Every pair of lead and trail byte is tried
// first, then the single bytes.
TEST(BuiltInFont, HoldsAGlyphForEveryShiftJisCharacterOutsideTheUserDefinedArea) {
    int missing = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // Bytes in this range that cannot begin a pair, such as the half-width katakana, are
        // passed over here and come up in the second loop.
        if (!platform::isSjisLeadByte(static_cast<std::uint8_t>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string character{static_cast<char>(lead), static_cast<char>(trail)};
            const auto codePoint = platform::sjisCharToCodePoint(character);
            // U+E000 to U+F8FF is the Unicode private use area. Pairs that decode into it, and
            // pairs that decode to nothing, are not expected to have a glyph.
            const bool userDefined = codePoint && *codePoint >= 0xE000 && *codePoint <= 0xF8FF;
            if (!codePoint || userDefined)
                continue;
            const auto glyph = glyph_font::findGlyph(character);
            if (!glyph || glyph->widthPixels != 16) {
                ADD_FAILURE() << std::hex << lead << " " << trail;
                // Returns at the sixth missing glyph, so a broken font does not flood the output
                // with thousands of failures. The single bytes are then not checked either.
                if (++missing > 5)
                    return;
            }
        }
    }
    for (int byte = 0x20; byte <= 0xDF; ++byte) {
        // Glyphs are expected for 20h to 7Eh and for the half-width range A1h to DFh. For 7Fh to
        // A0h, which includes lead bytes standing alone, the lookup must find nothing.
        const bool printable = byte <= 0x7E || byte >= 0xA1;
        const auto glyph = glyph_font::findGlyph(std::string(1, static_cast<char>(byte)));
        EXPECT_EQ(glyph.has_value(), printable) << std::hex << byte;
        if (glyph) {
            EXPECT_EQ(glyph->widthPixels, 8);
        }
    }
}

TEST_F(TextOutput, ANarrowGlyphOfATwoByteCharacterIsCentredInItsCell) {
    bgi::setcolor(7);
    bgi::moveto(0, 0);
    bgi::outtext("\x83\xBF");  // Greek alpha, whose Unifont glyph is half-width
    const auto ink = inkBounds(fb, 7, wholeScreen());
    ASSERT_TRUE(ink);
    // Centring 8 pixels in 16 leaves (16 - 8) / 2 = 4 on each side, so the glyph owns columns 4 to
    // 11. These are limits and not exact values because its ink need not touch the sides.
    EXPECT_GE(ink->left, 4);
    EXPECT_LE(ink->right, 11);
}

TEST_F(TextOutput, TextSizeMagnifiesEveryGlyphPixelIntoASquare) {
    for (const char* character : {"A", "\x8D\x87"}) {
        bgi::cleardevice();
        bgi::setcolor(7);
        // The loop below ends at size 10, so the second character needs size 1 set again before
        // its reference copy is taken.
        bgi::settextstyle(0, 0, 1);
        bgi::moveto(0, 0);
        bgi::outtext(character);
        const int width = bgi::textwidth(character);
        const auto small = drawnCell(fb, 0, 0, width, 16, 7);

        for (const std::int16_t size : {std::int16_t{2}, std::int16_t{3}, std::int16_t{10}}) {
            bgi::cleardevice();
            bgi::settextstyle(0, 0, size);
            EXPECT_EQ(bgi::textheight(" "), 16 * size);
            EXPECT_EQ(bgi::textwidth(character), width * size);
            bgi::moveto(0, 0);
            bgi::outtext(character);
            const auto big = drawnCell(fb, 0, 0, width * size, 16 * size, 7);
            for (int y = 0; y < 16 * size; ++y) {
                for (int x = 0; x < width * size; ++x) {
                    // Integer division maps each enlarged pixel back to its source. At size 3,
                    // columns 3, 4 and 5 all come from column 1 of the small glyph.
                    ASSERT_EQ(big[y][x], small[y / size][x / size])
                        << "size " << size << " at " << x << "," << y;
                }
            }
            EXPECT_EQ(countColour(fb, 7, wholeScreen()), countColour(fb, 7, {0, 0, 639, 399}));
        }
    }
}

TEST_F(TextOutput, TextSizeIsKeptWithinTheBuiltInFontsRange) {
    struct Case {
        std::int16_t given, used;
    };
    // Sizes 1 to 12 are used as given, anything lower becomes 1 and anything higher 12. A size of
    // 13 thus gives a space 96 wide and 192 high, the same as size 12.
    const Case cases[] = {{1, 1}, {10, 10}, {12, 12}, {0, 1}, {-4, 1}, {13, 12}, {300, 12}};
    for (const Case& c : cases) {
        bgi::settextstyle(0, 0, c.given);
        EXPECT_EQ(bgi::textwidth(" "), 8 * c.used) << c.given;
        EXPECT_EQ(bgi::textheight(" "), 16 * c.used) << c.given;
    }
}

TEST_F(TextOutput, ABytesSequenceWithoutAGlyphDrawsAHollowBoxOfItsCellSize) {
    struct Case {
        const char* sjis;
        int cellWidth;
        const char* what;
    };
    // The cell width follows from how many bytes are consumed, not from whether they mean
    // anything. A lead byte with a trail byte after it takes a full cell even when the pair is
    // invalid; a lead byte with nothing after it takes half of one.
    const Case cases[] = {
        {"\xF0\x40", 16, "user-defined character"},
        {"\x81\x7F", 16, "trail byte outside the Shift JIS range"},
        {"\x01", 8, "control byte"},
        {"\x88", 8, "lead byte at the end of the text"},
        {"\xFD", 8, "byte that is no Shift JIS character"},
    };
    for (const Case& c : cases) {
        bgi::cleardevice();
        bgi::settextstyle(0, 0, 2);
        bgi::setcolor(2);
        bgi::moveto(100, 100);
        bgi::outtext(c.sjis);
        // At size 2 a cell 16 wide covers columns 100 to 131 and one 8 wide covers 100 to 115.
        // Both are 32 rows high, which gives the bottom limit of 131 below.
        const int cellRight = 100 + c.cellWidth * 2 - 1;
        const auto ink = inkBounds(fb, 2, wholeScreen());
        ASSERT_TRUE(ink) << c.what;
        // The box lies inside the cell, spans most of it, and is hollow.
        EXPECT_GE(ink->left, 100) << c.what;
        EXPECT_LE(ink->right, cellRight) << c.what;
        EXPECT_GE(ink->top, 100) << c.what;
        EXPECT_LE(ink->bottom, 131) << c.what;
        EXPECT_GE(ink->width(), c.cellWidth * 2 - 4) << c.what;
        EXPECT_GE(ink->height(), 24) << c.what;
        // Background at the centre, but ink on the left side at mid-height and in the top right
        // corner: an outline and not a solid block.
        EXPECT_EQ(fb.at((ink->left + ink->right) / 2, (ink->top + ink->bottom) / 2), 0) << c.what;
        EXPECT_EQ(fb.at(ink->left, (ink->top + ink->bottom) / 2), 2) << c.what;
        EXPECT_EQ(fb.at(ink->right, ink->top), 2) << c.what;
    }
}

TEST_F(TextOutput, ACharacterWhoseCellIsNotWhollyInsideTheViewportIsNotDrawn) {
    // Viewport 100 × 50; a size-1 full-width cell is 16 × 16.
    struct Case {
        std::int16_t x, y;
        bool drawn;
    };
    // A cell at x 84 ends at 84 + 15 = 99, the last column of the viewport, and one at y 34 ends
    // at row 49. One pixel further and the whole character is dropped, not cut. The last case
    // starts entirely beyond the right edge.
    const Case cases[] = {
        {0, 0, true},    {84, 34, true},  // touching the right and bottom edges from inside
        {-1, 0, false},  {0, -1, false},  // one pixel over the left or top edge
        {85, 0, false},  {0, 35, false},  // one pixel over the right or bottom edge
        {200, 0, false},
    };
    for (const Case& c : cases) {
        bgi::cleardevice();
        bgi::setviewport(200, 100, 299, 149, 1);
        bgi::setcolor(7);
        // Has to follow setviewport, which sends the position back to the viewport's origin.
        bgi::moveto(c.x, c.y);
        bgi::outtext("\x8D\x87");
        // Looks at the whole screen, so a refused character may not leave a single pixel, not even
        // outside the viewport.
        EXPECT_EQ(countColour(fb, 7, wholeScreen()) > 0, c.drawn) << c.x << "," << c.y;
    }

    // With clipping off the character is drawn where it lands, cut only by the screen's edge.
    bgi::cleardevice();
    bgi::setviewport(200, 100, 299, 149, 0);
    bgi::moveto(90, 40);
    bgi::outtext("\x8D\x87");
    // The cell starts at screen (290, 140) and covers columns 290 to 305. Ink from column 300 on
    // lies beyond the viewport's right edge at 299, which shows that nothing was cut there.
    EXPECT_GT(countColour(fb, 7, {300, 140, 315, 155}), 0);
}

TEST_F(TextOutput, OuttextMovesTheCurrentPositionAcrossEachCellAndStopsAtAZeroByte) {
    bgi::settextstyle(0, 0, 2);
    bgi::moveto(10, 20);
    bgi::outtext("A\x8D\x87");
    // At size 2 the one-byte "A" moves the position on by 16 and the kanji by 32. The row does not
    // change.
    EXPECT_EQ(bgi::getx(), 10 + 16 + 32);
    EXPECT_EQ(bgi::gety(), 20);

    // Also returns the position to the origin, so the next text begins at x 0.
    bgi::cleardevice();
    bgi::setcolor(7);
    // The explicit length of 3 carries the zero byte and the "B" into the call. A plain literal
    // would end at the zero byte before outtext ever saw it.
    bgi::outtext(std::string_view("A\0B", 3));
    EXPECT_EQ(bgi::getx(), 16);
    EXPECT_EQ(countColour(fb, 7, {16, 0, 639, 399}), 0);
}

}  // namespace
