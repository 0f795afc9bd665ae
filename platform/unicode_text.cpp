/*
 * Decodes, checks and encodes UTF-8 one code point at a time. The checker and the decoder both
 * walk a shrinking view with firstUtf8Character, whose length tells them how far to step. A length
 * of 0 makes the checker stop with false, while the decoder puts in U+FFFD and goes on. Encoding
 * runs the other way, with appendUtf8 doing the work for each code point.
 */
#include "platform/unicode_text.h"

namespace platform {

namespace {
constexpr char32_t REPLACEMENT = 0xFFFD;
}  // namespace

Utf8Character firstUtf8Character(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead < 0x80) {
        return {lead, 1};
    }
    // C0 and C1 could only begin overlong forms of ASCII, and 80 to BF only continue a sequence,
    // so neither range is taken as a lead byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return {};
    }
    if (bytes.size() < length) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xC0u) != 0x80u) {
            return {};
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        codePoint = (codePoint << 6) | (byte(k) & 0x3Fu);
    }
    // The bit pattern alone lets overlong forms and surrogates through, so the value is checked
    // too: E0 80 80 gives 0, below 0x800, and ED A0 80 gives 0xD800.
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {};
    }
    return {codePoint, length};
}

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = firstUtf8Character(bytes).length;
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

std::u32string decodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Character character = firstUtf8Character(utf8);
        if (character.length == 0) {
            out.push_back(REPLACEMENT);
            // Moving on by one byte lets a good character right after a bad byte still be found.
            utf8.remove_prefix(1);
            continue;
        }
        out.push_back(character.codePoint);
        utf8.remove_prefix(character.length);
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char32_t c : text) {
        appendUtf8(out, c);
    }
    return out;
}

}  // namespace platform
