#pragma once
// UTF-8: checking, decoding and encoding. Every place that reads or writes UTF-8 by the code
// point goes through these, so that one rule decides what is well-formed.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// One character at the start of UTF-8 bytes.
struct Utf8Character {
    char32_t codePoint = 0;
    /// Bytes of the sequence (1 to 4); 0 where the bytes do not start with a well-formed one:
    /// a cut sequence, an overlong form, a surrogate or a code point past U+10FFFF.
    std::size_t length = 0;
};
Utf8Character firstUtf8Character(std::string_view bytes);

/// True when every byte belongs to a well-formed sequence.
bool isValidUtf8(std::string_view bytes);

/// Code points of UTF-8 text; each byte that starts no well-formed sequence becomes U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace platform
