/*
 * Checks the attributed line buffer, which pairs each text byte with an attribute byte, together
 * with the byte classifier and the array that owns such buffers. Most tests set a text, change
 * attributes directly or through the marking methods, and then compare single cells or the dumped
 * form. Several look at the extra cell after the buffer's size, which holds the terminator of a
 * full text. The array tests follow slot growth and the passing of ownership in and out.
 */
#include "display/attributed/attr_buff.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "display/attributed/attr_buff_array.h"
#include "display/attributed/character_type.h"

namespace {

// The dump has two bracketed lines: the text up to its terminator, then one letter for each
// attribute within the size, however short the text is.
std::string dump(const AttrBuff& buffer) {
    std::ostringstream out;
    out << buffer;
    return out.str();
}

TEST(CharacterType, ClassifiesEachByteByReadingFromTheStart) {
    // 亜 is 88h 9Fh: its trail byte lies in the lead range too, and only reading from the start
    // tells them apart. 81h 20h is a lead byte followed by a byte that cannot be a trail byte.
    const char text[] = "a\x88\x9F\x81\x81\xB1\x81\x20";
    struct Case {
        std::int16_t n;
        std::int16_t type;
    };
    // Bytes 3 and 4 are both 81h, yet one is a lead and the other a trail, because the pair before
    // them ended at byte 2. B1h is a single-byte katakana, byte 8 is the terminator and -1 lies
    // before the text.
    const Case cases[] = {
        {0, CHAR_SINGLE}, {1, CHAR_LEAD}, {2, CHAR_TRAIL},   {3, CHAR_LEAD},    {4, CHAR_TRAIL},
        {5, CHAR_SINGLE}, {6, CHAR_LEAD}, {7, CHAR_INVALID}, {8, CHAR_INVALID}, {-1, CHAR_INVALID},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterType(text, c.n), c.type) << "byte " << c.n;
    }
    // A zero byte before n ends the text.
    EXPECT_EQ(characterType("ab\0cd", 3), CHAR_INVALID);
}

TEST(AttrBuff, NewBufferDumpsEmptyTextAndOneBlankPerByte) {
    EXPECT_EQ(dump(AttrBuff(10)), "[]\n[          ]\n");
    EXPECT_EQ(dump(AttrBuff()), "[]\n[]\n");
}

TEST(AttrBuff, DumpGivesOneLetterPerAttributeValueTakenWhole) {
    AttrBuff buffer(9);
    buffer.setText("abc");
    // Only the first five values have a letter of their own; the other four come out as question
    // marks.
    const std::uint8_t values[] = {0, ATTR_MARK, ATTR_CARET, ATTR_END, ATTR_TAB, ATTR_GREEN, ATTR_CUT, 6, 10};
    for (std::size_t k = 0; k < std::size(values); ++k) {
        buffer.attributes()[k] = values[k];
    }
    EXPECT_EQ(dump(buffer), "[abc]\n[ MC<T????]\n");
}

TEST(AttrBuff, SetTextCutsAtTheSizeAndZeroFillsTheRest) {
    AttrBuff buffer(4);
    buffer.setText("abcdef");
    EXPECT_EQ(buffer.textView(), "abcd");
    buffer.setText("x");
    EXPECT_EQ(buffer.textView(), "x");
    // The bytes b, c and d of the longer text must be gone too, not just hidden behind the new
    // terminator.
    for (std::size_t k = 1; k < buffer.text().size(); ++k) {
        EXPECT_EQ(buffer.text()[k], '\0') << k;
    }
}

TEST(AttrBuff, MarksEndCutAndCaretAsTheirOwnRulesSay) {
    AttrBuff buffer(6);
    buffer.setText("abcdef");
    buffer.setAttributes(0, 5, ATTR_MARK);
    buffer.markEnd(4);    // joins the mark
    buffer.markCut(2);    // replaces it
    buffer.markCaret(1);  // replaces it
    // The end mark and the cut mark also end the text: the first leaves "abcd", the second "ab".
    // The caret mark changes only the attribute.
    EXPECT_EQ(buffer.textView(), "ab");
    EXPECT_EQ(buffer.text()[4], '\0');
    EXPECT_EQ(buffer.attributes()[4], ATTR_MARK | ATTR_END);
    EXPECT_EQ(buffer.attributes()[2], ATTR_CUT);
    EXPECT_EQ(buffer.attributes()[1], ATTR_CARET);
    // Only the named bit goes, so cell 4 falls from mark plus end to end alone.
    buffer.clearAttributes(0, 6, ATTR_MARK);
    EXPECT_EQ(buffer.attributes()[0], 0);
    EXPECT_EQ(buffer.attributes()[4], ATTR_END);
}

// A buffer of size 3 has four attribute cells. Marking and unmarking everything covers cells 0 to
// 3, while clear stops at cell 2.
TEST(AttrBuff, MarkAllReachesTheTerminatorCellAndClearSparesIt) {
    AttrBuff buffer(3);
    buffer.markAll();
    for (const std::uint8_t attribute : buffer.attributes()) {
        EXPECT_EQ(attribute, ATTR_MARK);
    }
    buffer.clear();
    EXPECT_EQ(buffer.attributes()[2], 0);
    EXPECT_EQ(buffer.attributes()[3], ATTR_MARK);
    buffer.unmarkAll();
    EXPECT_EQ(buffer.attributes()[3], 0);
}

TEST(AttrBuff, MarksOutsideTheArraysAreIgnored) {
    AttrBuff buffer(3);
    buffer.setText("abc");
    // Index 4 is the first one outside: size 3 gives cells 0 to 3.
    buffer.markEnd(4);
    buffer.markCut(-1);
    buffer.markCaret(100);
    // A range that overlaps the arrays is clipped to them, not refused as a whole.
    buffer.setAttributes(-5, 50, ATTR_TAB);
    EXPECT_EQ(buffer.textView(), "abc");
    EXPECT_EQ(dump(buffer), "[abc]\n[TTT]\n");
}

TEST(AttrBuff, SpreadGivesATwoByteCharacterItsLeadByteAttribute) {
    AttrBuff buffer(8);
    // The literal is split because a is a hex digit and would otherwise be read as part of the
    // escape before it.
    buffer.setText(
        "\x82\xA0"
        "a\x82\xA0\x82\xA0");  // あ a あ あ
    buffer.attributes()[0] = ATTR_CARET;
    buffer.attributes()[2] = ATTR_MARK;  // a single byte: nothing to spread
    buffer.attributes()[5] = ATTR_TAB;
    buffer.spreadAttributes();
    // The characters start at bytes 0, 2, 3 and 5. The pair at 3 has a plain lead byte, so both
    // its cells stay 0.
    const std::uint8_t expected[] = {ATTR_CARET, ATTR_CARET, ATTR_MARK, 0, 0, ATTR_TAB, ATTR_TAB};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(buffer.attributes()[k], expected[k]) << k;
    }
}

TEST(AttrBuff, EqualityComparesTextsAndTheAttributesOfTheFirstText) {
    // The sizes differ on purpose: they play no part in equality.
    AttrBuff a(10);
    AttrBuff b(20);
    a.setText("abc");
    b.setText("abc");
    EXPECT_TRUE(a == b);
    b.attributes()[3] = ATTR_END;  // past the text: not compared
    EXPECT_TRUE(a == b);
    b.attributes()[1] = ATTR_CARET;
    EXPECT_FALSE(a == b);
    // With the attributes equal again, the next two results depend on the text alone.
    b.attributes()[1] = 0;
    b.setText("abd");
    EXPECT_FALSE(a == b);
    b.setText("ab");
    EXPECT_FALSE(a == b);
}

TEST(AttrBuff, ResizeLikeTakesTheSizeButNotTheContents) {
    AttrBuff small(2);
    small.setText("xy");
    AttrBuff other(7);
    other.setText("content");
    other.markAll();
    EXPECT_EQ(&small.resizeLike(other), &small);
    EXPECT_EQ(small.getSize(), 7);
    EXPECT_EQ(small.getPosition(), 0);
    EXPECT_EQ(dump(small), "[]\n[       ]\n");
}

// Slots are capacity, not elements: the eleventh buffer still fits, and the twelfth raises 11
// slots to 21.
TEST(AttrBuffArray, StartsWithElevenSlotsAndGrowsByTen) {
    AttrBuffArray array;
    EXPECT_EQ(array.slotCount(), 11u);
    for (int k = 0; k < 11; ++k) {
        array.add(std::make_unique<AttrBuff>(1));
    }
    EXPECT_EQ(array.slotCount(), 11u);
    array.add(std::make_unique<AttrBuff>(1));
    EXPECT_EQ(array.slotCount(), 21u);
    EXPECT_EQ(array.count(), 12u);
}

TEST(AttrBuffArray, GivesElementsByIndexAndHandsTheLastOneOut) {
    AttrBuffArray array;
    EXPECT_EQ(array.last(), nullptr);
    EXPECT_EQ(array.removeLast(), nullptr);
    for (const char* text : {"one", "two", "three"}) {
        auto line = std::make_unique<AttrBuff>(8);
        line->setText(text);
        array.add(std::move(line));
    }
    EXPECT_EQ(array.at(1).textView(), "two");
    // The bound is the number of elements, 3, and not the 11 slots already there.
    EXPECT_THROW(array.at(3), std::out_of_range);
    // This pointer does not own the buffer. It stays valid after removeLast because ownership
    // moves to taken.
    AttrBuff* last = array.last();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->textView(), "three");

    std::unique_ptr<AttrBuff> taken = array.removeLast();
    EXPECT_EQ(taken.get(), last);  // the same object, not destroyed
    EXPECT_EQ(taken->textView(), "three");
    EXPECT_EQ(array.count(), 2u);
    EXPECT_EQ(array.last()->textView(), "two");
}

}  // namespace
