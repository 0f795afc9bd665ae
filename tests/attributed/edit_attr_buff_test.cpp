#include "display/attributed/edit_attr_buff.h"

#include <gtest/gtest.h>

#include <string>

namespace {

EditAttrBuff bufferWith(std::int16_t size, std::string_view text, std::int16_t position) {
    EditAttrBuff buffer(size);
    buffer.setText(text);
    EXPECT_EQ(buffer.setPosition(position), 0);
    return buffer;
}

/// The first size bytes of the text array, terminators and leftovers included.
std::string allBytes(const EditAttrBuff& buffer) {
    return std::string(buffer.text().data(), static_cast<std::size_t>(buffer.getSize()));
}

TEST(EditAttrBuff, SetPositionAcceptsUpToTheTextEndAndMovesTheCaretMark) {
    EditAttrBuff buffer = bufferWith(10, "abc", 1);
    EXPECT_EQ(buffer.attributes()[1], ATTR_CARET);
    EXPECT_EQ(buffer.setPosition(3), 0);
    EXPECT_EQ(buffer.getPosition(), 3);
    EXPECT_EQ(buffer.attributes()[1], 0);
    EXPECT_EQ(buffer.attributes()[3], ATTR_CARET);

    for (const int refused : {4, 10, -1}) {
        EXPECT_EQ(buffer.setPosition(static_cast<std::int16_t>(refused)), EDIT_REFUSED) << refused;
        EXPECT_EQ(buffer.getPosition(), 3);
        EXPECT_EQ(buffer.attributes()[3], ATTR_CARET);
    }
}

TEST(EditAttrBuff, InsertIsRefusedWhenNoByteOfTheSizeWouldStayFree) {
    EditAttrBuff buffer = bufferWith(5, "abc", 1);
    EXPECT_EQ(buffer.insert("de"), EDIT_REFUSED);
    EXPECT_EQ(buffer.textView(), "abc");

    EXPECT_EQ(buffer.insert("d"), 0);
    EXPECT_EQ(buffer.textView(), "adbc");
    EXPECT_EQ(buffer.getPosition(), 1);
    // The caret mark moved on with the b it stood on.
    EXPECT_EQ(buffer.attributes()[1], 0);
    EXPECT_EQ(buffer.attributes()[2], ATTR_CARET);
    EXPECT_EQ(buffer.insertChar('x'), EDIT_REFUSED);
}

TEST(EditAttrBuff, InsertsTwoByteCharactersAndAtTheEnd) {
    EditAttrBuff buffer = bufferWith(10, "ab", 2);
    EXPECT_EQ(buffer.insert("\x82\xA0"), 0);
    EXPECT_EQ(buffer.textView(), "ab\x82\xA0");
    EXPECT_EQ(buffer.setPosition(0), 0);
    EXPECT_EQ(buffer.insertChar('z'), 0);
    EXPECT_EQ(buffer.textView(), "zab\x82\xA0");
}

TEST(EditAttrBuff, InsertBeyondTheTextEndIsRefused) {
    // Neither deleting nor setText moves the position, so it can lie past a shortened text; an
    // insertion there would land after the terminator, here even past the arrays.
    EditAttrBuff buffer = bufferWith(10, "0123456789", 10);
    buffer.setText("a");
    EXPECT_EQ(buffer.insert("bcdefgh"), EDIT_REFUSED);
    EXPECT_EQ(buffer.textView(), "a");

    EditAttrBuff shortened = bufferWith(10, "abcdef", 6);
    ASSERT_EQ(shortened.deleteBefore(), 0);
    EXPECT_EQ(shortened.insertChar('x'), EDIT_REFUSED);
    EXPECT_EQ(shortened.textView(), "abcde");
    ASSERT_EQ(shortened.setPosition(5), 0);
    EXPECT_EQ(shortened.insertChar('x'), 0);
    EXPECT_EQ(shortened.textView(), "abcdex");
}

TEST(EditAttrBuff, DeleteBeforeKeepsThePositionAndRefusesAtTheStart) {
    EditAttrBuff buffer = bufferWith(10, "abc", 2);
    EXPECT_EQ(buffer.deleteBefore(), 0);
    EXPECT_EQ(buffer.textView(), "ac");
    EXPECT_EQ(buffer.getPosition(), 2);

    ASSERT_EQ(buffer.setPosition(0), 0);
    EXPECT_EQ(buffer.deleteBefore(), EDIT_REFUSED);
    EXPECT_EQ(buffer.textView(), "ac");
}

TEST(EditAttrBuff, DeletesBothBytesOfATwoByteCharacter) {
    // 亜 (88h 9Fh) has a trail byte in the lead range: only reading from the start finds it.
    EditAttrBuff before = bufferWith(10,
                                     "a\x88\x9F"
                                     "b",
                                     3);
    EXPECT_EQ(before.deleteBefore(), 0);
    EXPECT_EQ(before.textView(), "ab");

    EditAttrBuff at = bufferWith(10,
                                 "a\x82\xA0"
                                 "b",
                                 1);
    at.deleteChar();
    EXPECT_EQ(at.textView(), "ab");
    EXPECT_EQ(at.getPosition(), 1);

    EditAttrBuff single = bufferWith(10, "abc", 1);
    single.deleteChar();
    EXPECT_EQ(single.textView(), "ac");
}

TEST(EditAttrBuff, DeleteCharNeverTakesTheTerminator) {
    // Leftover bytes after the terminator must not come back into the text.
    EditAttrBuff buffer = bufferWith(8, "abc", 3);
    buffer.text()[4] = 'X';
    buffer.deleteChar();
    EXPECT_EQ(buffer.textView(), "abc");
    EXPECT_EQ(buffer.text()[4], 'X');

    // A lead byte just before the terminator is deleted alone.
    EditAttrBuff lone = bufferWith(8, "a\x82", 1);
    lone.text()[3] = 'X';
    lone.deleteChar();
    EXPECT_EQ(lone.textView(), "a");

    // A full buffer: the position is on the last cell of the arrays.
    EditAttrBuff full = bufferWith(3, "abc", 3);
    full.deleteChar();
    EXPECT_EQ(full.textView(), "abc");
}

TEST(EditAttrBuff, DeleteRangeStopsAtTheTextEnd) {
    struct Case {
        std::int16_t p;
        std::int16_t n;
        std::string_view expected;
    };
    const Case cases[] = {
        {2, 2, "abef"}, {0, 6, ""}, {2, 100, "ab"}, {2, 32767, "ab"}, {2, 0, "abcdef"}, {2, -3, "abcdef"},
    };
    for (const Case& c : cases) {
        EditAttrBuff buffer = bufferWith(10, "abcdef", 0);
        buffer.text()[8] = 'X';  // a leftover past the text
        EXPECT_EQ(buffer.deleteRange(c.p, c.n), 0);
        EXPECT_EQ(buffer.textView(), c.expected) << c.p << ", " << c.n;
        EXPECT_EQ(buffer.getPosition(), c.p);
    }
    EditAttrBuff buffer = bufferWith(10, "abc", 0);
    EXPECT_EQ(buffer.deleteRange(4, 1), EDIT_REFUSED);
    EXPECT_EQ(buffer.textView(), "abc");
}

TEST(EditAttrBuff, PositionedDeletesSetThePositionFirst) {
    EditAttrBuff buffer = bufferWith(10, "abcdef", 0);
    EXPECT_EQ(buffer.deleteBeforeAt(0), 0);  // nothing before the start, still done
    EXPECT_EQ(buffer.textView(), "abcdef");
    EXPECT_EQ(buffer.deleteBeforeAt(3), 0);
    EXPECT_EQ(buffer.textView(), "abdef");
    EXPECT_EQ(buffer.getPosition(), 3);
    EXPECT_EQ(buffer.deleteCharAt(0), 0);
    EXPECT_EQ(buffer.textView(), "bdef");
    EXPECT_EQ(buffer.deleteCharAt(9), EDIT_REFUSED);
    EXPECT_EQ(buffer.deleteBeforeAt(9), EDIT_REFUSED);
    EXPECT_EQ(buffer.textView(), "bdef");
}

TEST(EditAttrBuff, DeleteToPositionRemovesWhatLiesBeforeTheCaret) {
    EditAttrBuff buffer = bufferWith(10, "abcdef", 4);
    EXPECT_EQ(buffer.deleteToPosition(), 0);
    EXPECT_EQ(buffer.textView(), "ef");
    EXPECT_EQ(buffer.getPosition(), 0);
    EXPECT_EQ(allBytes(buffer).substr(0, 3), std::string("ef\0", 3));
}

TEST(EditAttrBuff, DeletionsInAFullBufferKeepItsTerminator) {
    // setText can fill all size bytes; the terminator then sits in the extra cell.
    EditAttrBuff before = bufferWith(3, "abc", 3);
    EXPECT_EQ(before.deleteBefore(), 0);
    EXPECT_EQ(before.textView(), "ab");

    EditAttrBuff at = bufferWith(3, "abc", 0);
    at.deleteChar();
    EXPECT_EQ(at.textView(), "bc");

    EditAttrBuff range = bufferWith(3, "abc", 0);
    EXPECT_EQ(range.deleteRange(1, 1), 0);
    EXPECT_EQ(range.textView(), "ac");
}

}  // namespace
