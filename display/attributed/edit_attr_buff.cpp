#include "display/attributed/edit_attr_buff.h"

#include <algorithm>
#include <cstring>

#include "display/attributed/character_type.h"

void EditAttrBuff::moveBytes(int from, int to, int count) {
    // Every caller keeps within the arrays; the clamp is the last line of defence.
    const int limit = static_cast<int>(arrayLength());
    count = std::min({count, limit - from, limit - to});
    if (count <= 0 || from < 0 || to < 0) {
        return;
    }
    std::memmove(textBytes.get() + to, textBytes.get() + from, static_cast<std::size_t>(count));
    std::memmove(attributeBytes.get() + to, attributeBytes.get() + from, static_cast<std::size_t>(count));
}

int EditAttrBuff::tailFrom(int from) const {
    // The bytes from index from to the end of the size. A full text has its terminator in the
    // extra cell at index size, which must move too, or the deletion would leave the last byte
    // doubled (or, just before the terminator, not deleted at all).
    return std::max(size - from, length() + 1 - from);
}

std::int16_t EditAttrBuff::setPosition(std::int16_t p) {
    // Compared unsigned, so a negative position is refused as well.
    if (static_cast<std::uint16_t>(length()) < static_cast<std::uint16_t>(p)) {
        return EDIT_REFUSED;
    }
    position = p;
    clearAttributes(0, static_cast<std::int16_t>(size - 1), ATTR_CARET);
    markCaret(p);
    return 0;
}

std::int16_t EditAttrBuff::insert(std::string_view s) {
    const auto terminator = s.find('\0');
    if (terminator != std::string_view::npos) {
        s = s.substr(0, terminator);
    }
    const int a = static_cast<int>(s.size());
    const int b = length();
    if (a + b + 1 > static_cast<std::uint16_t>(size) || position > b) {
        return EDIT_REFUSED;
    }
    moveBytes(position, position + a, size - position - a);
    std::copy_n(s.data(), a, textBytes.get() + position);
    std::fill_n(attributeBytes.get() + position, a, ATTR_PLAIN);
    return 0;
}

std::int16_t EditAttrBuff::deleteBefore() {
    // Beyond the text's end the byte before the position is the terminator or a stale byte
    // after it; moving the bytes down would bring deleted text back.
    if (position == 0 || position > length()) {
        return EDIT_REFUSED;
    }
    const int n =
        characterType(textBytes.get(), static_cast<std::int16_t>(position - 1)) == CHAR_TRAIL ? 2 : 1;
    moveBytes(position, position - n, tailFrom(position));
    return 0;
}

void EditAttrBuff::deleteChar() {
    const int left = length() - position;
    if (left <= 0) {
        return;
    }
    // A lead byte directly before the terminator is a character of one byte.
    const int n = characterType(textBytes.get(), position) == CHAR_LEAD ? std::min(2, left) : 1;
    moveBytes(position + n, position, tailFrom(position + n));
}

std::int16_t EditAttrBuff::deleteBeforeAt(std::int16_t p) {
    if (setPosition(p) != 0) {
        return EDIT_REFUSED;
    }
    deleteBefore();
    return 0;
}

std::int16_t EditAttrBuff::deleteCharAt(std::int16_t p) {
    if (setPosition(p) != 0) {
        return EDIT_REFUSED;
    }
    deleteChar();
    return 0;
}

std::int16_t EditAttrBuff::deleteRange(std::int16_t p, std::int16_t n) {
    if (setPosition(p) != 0) {
        return EDIT_REFUSED;
    }
    const int count = std::clamp<int>(n, 0, length() - p);
    moveBytes(p + count, p, tailFrom(p + count));
    return 0;
}

std::int16_t EditAttrBuff::deleteToPosition() {
    const std::int16_t remembered = position;
    position = 0;
    deleteRange(0, remembered);
    return 0;
}
