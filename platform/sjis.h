#pragma once
// Shift JIS (code page 932) is the program's own text encoding. Conversion to and from Unicode
// happens only at the edges (glyphs, speech engines, transcripts, data files) and always here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// True for a byte that starts a two-byte Shift JIS character (81h–9Fh, E0h–FCh).
constexpr bool isSjisLeadByte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

/// Shift JIS bytes to UTF-8. A byte sequence that does not convert becomes U+FFFD, so the
/// result is always valid UTF-8 and every input byte is accounted for.
std::string sjisToUtf8(std::string_view sjis);

/// The longest start of the text that holds at most maxBytes without splitting a two-byte
/// character (a lead byte at the very end of the text counts as one byte).
std::string_view sjisPrefixWithin(std::string_view text, std::size_t maxBytes);

/// UTF-8 to Shift JIS. Returns nothing when some character has no Shift JIS form or the input
/// is not valid UTF-8.
std::optional<std::string> utf8ToSjis(std::string_view utf8);

/// The Unicode code point of one Shift JIS character of one or two bytes, or nothing when the
/// bytes do not form a character.
std::optional<char32_t> sjisCharToCodePoint(std::string_view character);

}  // namespace platform
