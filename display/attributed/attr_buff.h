#pragma once
// A fixed-size, zero-terminated Shift JIS text with one attribute byte per text byte and an
// edit position (the caret). Both arrays hold size + 1 bytes, so the terminator of a full text
// has its own cell and attribute.

#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>

#include "display/attributed/attribute_values.h"

class AttrBuff {
  public:
    /// No arrays at all: size 0, position 0, an empty text.
    AttrBuff() = default;
    /// Arrays of size + 1 bytes, cleared; a negative size counts as 0.
    explicit AttrBuff(std::int16_t size);
    AttrBuff(const AttrBuff&) = delete;
    AttrBuff& operator=(const AttrBuff&) = delete;
    /// The buffer moved from is left without arrays, like a default one.
    AttrBuff(AttrBuff&& other) noexcept;
    AttrBuff& operator=(AttrBuff&& other) noexcept;
    ~AttrBuff() = default;

    /// Position 0, empty text, the first size attributes plain (the one at index size is kept).
    void clear();
    std::int16_t getSize() const { return size; }
    std::int16_t getPosition() const { return position; }

    /// All size + 1 bytes of the text array (empty for a buffer without arrays).
    std::span<char> text() { return {textBytes.get(), arrayLength()}; }
    std::span<const char> text() const { return {textBytes.get(), arrayLength()}; }
    /// All size + 1 attribute bytes.
    std::span<std::uint8_t> attributes() { return {attributeBytes.get(), arrayLength()}; }
    std::span<const std::uint8_t> attributes() const { return {attributeBytes.get(), arrayLength()}; }
    /// The text up to its terminator.
    std::string_view textView() const;
    /// Bytes before the terminator.
    std::int16_t length() const { return static_cast<std::int16_t>(textView().size()); }

    /// Copies at most size bytes (up to the first zero byte), zero-fills the rest of the text
    /// array; attributes and position stay.
    void setText(std::string_view source);
    /// The text ends at i; the end bit joins i's attribute.
    void markEnd(std::int16_t i);
    /// The text ends at i, whose attribute becomes the cut alone.
    void markCut(std::int16_t i);
    /// i's attribute becomes the caret alone.
    void markCaret(std::int16_t i);
    /// ORs bits into the attributes from first to last inclusive (kept within the array).
    void setAttributes(std::int16_t first, std::int16_t last, std::uint8_t bits);
    void clearAttributes(std::int16_t first, std::int16_t last, std::uint8_t bits);
    /// The mark bit on indices 0 to size inclusive.
    void markAll() { setAttributes(0, size, ATTR_MARK); }
    void unmarkAll() { clearAttributes(0, size, ATTR_MARK); }
    /// A two-byte character whose lead byte has an attribute gets it on its trail byte too.
    void spreadAttributes();
    /// Fresh, cleared arrays of the other's size; the other's contents are not copied.
    AttrBuff& resizeLike(const AttrBuff& other);

    /// Equal texts, and equal attributes over the length of the first text.
    friend bool operator==(const AttrBuff& a, const AttrBuff& b);

  protected:
    std::size_t arrayLength() const { return textBytes ? static_cast<std::size_t>(size) + 1 : 0; }
    bool inArray(int i) const { return i >= 0 && static_cast<std::size_t>(i) < arrayLength(); }

    // Indices in the interface are the text's own 16-bit byte indices; an index outside the
    // arrays is ignored, so no operation reads or writes beyond them.
    std::unique_ptr<char[]> textBytes;
    std::unique_ptr<std::uint8_t[]> attributeBytes;
    std::int16_t size = 0;
    std::int16_t position = 0;
};

/// Two lines, each flushed: "[text]" and "[" + one attribute letter per byte of the size + "]".
std::ostream& operator<<(std::ostream& stream, const AttrBuff& buffer);
