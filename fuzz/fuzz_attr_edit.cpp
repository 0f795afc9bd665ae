// A sequence of editing operations decoded from the input on one attributed line, then the
// visible window built from it: after every operation the text fits its buffer with its
// terminator and the position lies within it, an insert either lands whole or changes nothing,
// a deletion takes one character of one or two bytes; building the window always ends, fits the
// window, and leaves the window's start inside the text.

#include <string>

#include "display/attributed/edit_attr_buff.h"
#include "display/attributed/make_d_str.h"
#include "fuzz_support.h"

namespace {

// The position is bounded by the buffer size, not by the text length, so it may lie beyond the end
// of the text; the cases in edit allow for that.
void checkBuffer(const EditAttrBuff& buffer) {
    FUZZ_CHECK(buffer.length() <= buffer.getSize());
    FUZZ_CHECK(buffer.getPosition() >= 0 && buffer.getPosition() <= buffer.getSize());
}

// Reads one byte as a signed value from -128 to 127, so 0xFF becomes -1 and the operations also
// meet negative positions and counts.
std::int16_t smallNumber(fuzz::InputCursor& input) {
    return static_cast<std::int16_t>(static_cast<std::int8_t>(input.byte()));
}

// Runs one operation: the first byte modulo 9 picks it and further bytes supply its arguments. The
// text and position saved beforehand are what the result is compared with.
void edit(EditAttrBuff& buffer, fuzz::InputCursor& input) {
    const std::string before(buffer.textView());
    const std::int16_t position = buffer.getPosition();
    switch (input.byte() % 9) {
        case 0: {
            const std::int16_t p = smallNumber(input);
            const std::int16_t result = buffer.setPosition(p);
            // An accepted position must be stored exactly as given, not clamped.
            if (result != EDIT_REFUSED) {
                FUZZ_CHECK(buffer.getPosition() == p);
            }
            break;
        }
        case 1: {
            const std::size_t length = input.byte() % 8;
            std::string piece;
            for (std::size_t i = 0; i < length; ++i) {
                piece.push_back(static_cast<char>(input.byte()));
            }
            // Only the bytes before the first zero count as inserted: 41 00 42 should add just 41.
            // Without a zero, find gives npos and substr keeps the whole piece.
            const std::string inserted = piece.substr(0, piece.find('\0'));
            const std::int16_t result = buffer.insert(piece);
            const std::string after(buffer.textView());
            // The position can lie past the text, where substr would throw, so the exact result is
            // compared only up to the end of the text. With "abc", position 1 and "X" the result
            // must be "aXbc".
            if (result == EDIT_REFUSED) {
                FUZZ_CHECK(after == before);
            } else if (static_cast<std::size_t>(position) <= before.size()) {
                FUZZ_CHECK(after == before.substr(0, static_cast<std::size_t>(position)) + inserted +
                                        before.substr(static_cast<std::size_t>(position)));
            }
            break;
        }
        case 2: {
            const std::int16_t result = buffer.deleteBefore();
            // Both sizes become int before the subtraction, so text that grew gives a negative
            // count instead of a huge unsigned one.
            const auto removed = static_cast<int>(before.size()) - static_cast<int>(buffer.textView().size());
            FUZZ_CHECK(result == EDIT_REFUSED ? removed == 0 : removed >= 1 && removed <= 2);
            // Refusal is expected in exactly two cases: nothing stands before the position, or the
            // position is past the text. Exactly at the end, a deletion must succeed.
            FUZZ_CHECK((result == EDIT_REFUSED) ==
                       (position == 0 || position > static_cast<int>(before.size())));
            break;
        }
        case 3: {
            buffer.deleteChar();
            const auto removed = static_cast<int>(before.size()) - static_cast<int>(buffer.textView().size());
            FUZZ_CHECK(removed >= 0 && removed <= 2);
            FUZZ_CHECK(removed == 0 || position < static_cast<int>(before.size()));
            break;
        }
        case 4:
            buffer.deleteBeforeAt(smallNumber(input));
            break;
        case 5:
            buffer.deleteCharAt(smallNumber(input));
            break;
        case 6: {
            // Two separate statements fix which byte is p and which is n; the evaluation order of
            // call arguments is unspecified.
            const std::int16_t p = smallNumber(input);
            const std::int16_t n = smallNumber(input);
            buffer.deleteRange(p, n);
            FUZZ_CHECK(buffer.textView().size() <= before.size());
            break;
        }
        case 7:
            buffer.deleteToPosition();
            FUZZ_CHECK(buffer.getPosition() == 0);
            break;
        case 8:
            buffer.markEndAtPosition();
            FUZZ_CHECK(buffer.textView().size() <= before.size());
            break;
    }
    checkBuffer(buffer);
}

}  // namespace

// The first four bytes set the buffer size, window width, scroll step and tab width; the rest
// drives the edits.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::InputCursor input(data, size);
    const auto bufferSize = static_cast<std::int16_t>(input.byte() % 200);
    const auto windowWidth = static_cast<std::int16_t>(input.byte() % 100);
    const std::int16_t scrollStep = smallNumber(input);
    const std::int16_t tabWidth = smallNumber(input);

    EditAttrBuff buffer(bufferSize);
    checkBuffer(buffer);
    for (int operations = 0; operations < 64 && !input.empty(); ++operations) {
        edit(buffer, input);
    }

    AttrBuff window(windowWidth);
    MakeDStr maker(&buffer, scrollStep, tabWidth);
    maker.setTarget(&window);
    // One maker serves all three carets without a reset, so later calls run on whatever state the
    // earlier ones left.
    for (const std::int16_t caret : {buffer.getPosition(), smallNumber(input), buffer.length()}) {
        const std::int16_t result = maker.make(caret);
        FUZZ_CHECK(result == 0 || result == 1);
        FUZZ_CHECK(window.length() <= window.getSize());
        FUZZ_CHECK(maker.getStart() >= 0 && maker.getStart() <= buffer.length());
        FUZZ_CHECK(maker.getConsumed() >= 0 && maker.getStart() + maker.getConsumed() <= buffer.length() + 1);
        for (std::int16_t i = 0; i < 20; ++i) {
            const std::int16_t fill = maker.tabFill(i);
            // A tab fills at least one cell even when tabWidth is zero or negative: width 8 allows
            // 1 to 8, width -3 only 1.
            FUZZ_CHECK(fill >= 1 && fill <= std::max<std::int16_t>(tabWidth, 1));
        }
    }
    return 0;
}
