#pragma once
// An attributed line with editing at its position. Inserting and deleting never move the
// position: the caret mark travels with the bytes, and the caller sets the position again
// (setPosition) where the edit should leave the caret.

#include <cstdint>
#include <string_view>

#include "display/attributed/attr_buff.h"
#include "display/attributed/attr_buff_array.h"

/// The result of an edit that was refused and changed nothing.
constexpr std::int16_t EDIT_REFUSED = 255;

class EditAttrBuff : public AttrBuff {
  public:
    explicit EditAttrBuff(std::int16_t size) : AttrBuff(size) {}

    /// p may be 0 to the text's length; the caret mark then stands at p alone.
    std::int16_t setPosition(std::int16_t p);
    /// The text ends at the position.
    void markEndAtPosition() { markEnd(position); }
    /// Inserts the text (up to its first zero byte) at the position, which stays. Refused when
    /// the result would not leave one byte of the size free, or when the position lies beyond the
    /// text's end (the bytes would land after the terminator, or past the arrays).
    std::int16_t insert(std::string_view s);
    std::int16_t insertChar(char c) { return insert(std::string_view(&c, 1)); }
    /// Deletes the character before the position (both bytes of a two-byte character); refused
    /// at position 0 and beyond the text's end.
    std::int16_t deleteBefore();
    /// Deletes the character at the position (both bytes of a two-byte character); at or after
    /// the terminator nothing is deleted, and the terminator itself never is.
    void deleteChar();
    /// setPosition(p), then deleteBefore; only the position can be refused.
    std::int16_t deleteBeforeAt(std::int16_t p);
    /// setPosition(p), then deleteChar.
    std::int16_t deleteCharAt(std::int16_t p);
    /// setPosition(p), then deletes n bytes from p; a count past the text's end deletes to the
    /// end, a negative count deletes nothing.
    std::int16_t deleteRange(std::int16_t p, std::int16_t n);
    /// Deletes everything before the position, which becomes 0.
    std::int16_t deleteToPosition();

    /// Further lines: nothing here puts any into it.
    AttrBuffArray& lineArray() { return lines; }

  private:
    /// Moves count bytes of both arrays from index from to index to (overlap allowed).
    void moveBytes(int from, int to, int count);
    /// How many bytes a deletion moves down from index from.
    int tailFrom(int from) const;

    AttrBuffArray lines;
};
