/*
 * Keeps a fixed-size text together with one attribute byte for each text byte. The text ends at
 * its first zero byte, and textView, comparison and printing all go by that. Writing text and
 * setting attributes are separate steps, so setText leaves the attributes as they were until clear
 * or a marking method changes them. A buffer that has been moved from has no arrays and size 0,
 * which is why several methods test textBytes first.
 */
#include "display/attributed/attr_buff.h"

#include <algorithm>
#include <utility>

#include "display/attributed/character_type.h"

// A negative size counts as 0. Both arrays get one element more than size: the text for its
// terminator, the attributes for the second byte that spreadAttributes may write at index size.
AttrBuff::AttrBuff(std::int16_t size)
    : textBytes(std::make_unique<char[]>(static_cast<std::size_t>(std::max<std::int16_t>(size, 0)) + 1)),
      attributeBytes(
          std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(std::max<std::int16_t>(size, 0)) + 1)),
      size(std::max<std::int16_t>(size, 0)) {
    clear();
}

AttrBuff::AttrBuff(AttrBuff&& other) noexcept
    : textBytes(std::move(other.textBytes)),
      attributeBytes(std::move(other.attributeBytes)),
      size(std::exchange(other.size, std::int16_t{0})),
      position(std::exchange(other.position, std::int16_t{0})) {}

AttrBuff& AttrBuff::operator=(AttrBuff&& other) noexcept {
    textBytes = std::move(other.textBytes);
    attributeBytes = std::move(other.attributeBytes);
    size = std::exchange(other.size, std::int16_t{0});
    position = std::exchange(other.position, std::int16_t{0});
    return *this;
}

void AttrBuff::clear() {
    position = 0;
    if (!textBytes) {
        return;
    }
    // One zero is enough to empty the text; the bytes after it stay but are no longer seen by
    // textView.
    textBytes[0] = 0;
    std::fill_n(attributeBytes.get(), size, ATTR_PLAIN);
}

std::string_view AttrBuff::textView() const {
    const auto bytes = text();
    const auto end = std::find(bytes.begin(), bytes.end(), '\0');
    return {bytes.data(), static_cast<std::size_t>(end - bytes.begin())};
}

void AttrBuff::setText(std::string_view source) {
    if (!textBytes) {
        return;
    }
    const auto terminator = source.find('\0');
    if (terminator != std::string_view::npos) {
        source = source.substr(0, terminator);
    }
    const std::size_t count = std::min(source.size(), static_cast<std::size_t>(size));
    std::copy_n(source.data(), count, textBytes.get());
    // Zeroes the rest up to and including index size, so the text is terminated even when full:
    // size 5 with "ab" gets two letters and four zeros.
    std::fill(textBytes.get() + count, textBytes.get() + size + 1, '\0');
}

void AttrBuff::markEnd(std::int16_t i) {
    if (inArray(i)) {
        textBytes[i] = 0;
        // Adds to the bits already there, whereas markCut and markCaret replace them.
        attributeBytes[i] |= ATTR_END;
    }
}

void AttrBuff::markCut(std::int16_t i) {
    if (inArray(i)) {
        textBytes[i] = 0;
        attributeBytes[i] = ATTR_CUT;
    }
}

void AttrBuff::markCaret(std::int16_t i) {
    if (inArray(i)) {
        attributeBytes[i] = ATTR_CARET;
    }
}

void AttrBuff::setAttributes(std::int16_t first, std::int16_t last, std::uint8_t bits) {
    // The range includes last; a negative first starts at 0, and a last past the end stops at the
    // array's edge.
    for (int k = std::max<int>(first, 0); k <= last && inArray(k); ++k) {
        attributeBytes[k] |= bits;
    }
}

void AttrBuff::clearAttributes(std::int16_t first, std::int16_t last, std::uint8_t bits) {
    for (int k = std::max<int>(first, 0); k <= last && inArray(k); ++k) {
        attributeBytes[k] &= static_cast<std::uint8_t>(~bits);
    }
}

void AttrBuff::spreadAttributes() {
    if (!textBytes) {
        return;
    }
    for (int k = 0; k < size;) {
        if (attributeBytes[k] != 0 && characterType(textBytes.get() + k, 0) == CHAR_LEAD) {
            // Gives both bytes of a two-byte character the first one's attribute, so 4, 0 becomes
            // 4, 4. The step of two then keeps the second byte from being taken for a character of
            // its own.
            attributeBytes[k + 1] = attributeBytes[k];
            k += 2;
        } else {
            k += 1;
        }
    }
}

// Takes over only the size: the old text and attributes are dropped and the buffer starts out
// cleared.
AttrBuff& AttrBuff::resizeLike(const AttrBuff& other) {
    *this = AttrBuff(other.size);
    return *this;
}

bool operator==(const AttrBuff& a, const AttrBuff& b) {
    const std::string_view textA = a.textView();
    if (textA != b.textView()) {
        return false;
    }
    // Attributes count only as far as the text reaches, so a mark on the terminator, the size and
    // the position make no difference.
    const auto attributesA = a.attributes().first(textA.size());
    return std::ranges::equal(attributesA, b.attributes().first(textA.size()));
}

std::ostream& operator<<(std::ostream& stream, const AttrBuff& buffer) {
    stream << '[' << buffer.textView() << ']' << std::endl;
    stream << '[';
    // Covers the whole size, not just the text, so marks at or after the terminator show up too.
    for (const std::uint8_t attribute :
         buffer.attributes().first(static_cast<std::size_t>(buffer.getSize()))) {
        stream << attributeLetter(attribute);
    }
    stream << ']' << std::endl;
    return stream;
}
