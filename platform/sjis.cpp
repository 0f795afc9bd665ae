/*
 * Converts between CP932 and UTF-8 with iconv and cuts CP932 text at character borders. The
 * conversions share Converter::convert(), which loops over the input through a small buffer and
 * leaves unconvertible bytes to the caller's onBad. sjisToUtf8() puts a replacement character
 * there and goes on, while utf8ToSjis() and sjisCharToCodePoint() give up and return nothing.
 */
#include "platform/sjis.h"

#include "platform/unicode_text.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// One iconv descriptor per direction and thread: opening one costs far more than a conversion,
// and descriptors carry shift state, so threads must not share them.
class Converter {
  public:
    Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {
        if (descriptor_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
        }
    }
    ~Converter() { iconv_close(descriptor_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    /// Converts as much as converts; on an unconvertible sequence calls onBad with the input
    /// position and output so far, which returns how many input bytes to skip (0 = give up).
    template <typename OnBad>
    bool convert(std::string_view input, std::string& output, OnBad onBad) {
        // Puts the descriptor back in its initial state, as an earlier call may have given up
        // halfway.
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        char buffer[256];
        while (inLeft > 0) {
            char* out = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(descriptor_, &in, &inLeft, &out, &outLeft);
            output.append(buffer, static_cast<std::size_t>(out - buffer));
            if (result != static_cast<std::size_t>(-1)) {
                continue;
            }
            // The buffer is full, not the input bad: its contents are already appended, and the
            // next round goes on from where iconv moved the input pointer.
            if (errno == E2BIG) {
                continue;
            }
            // Reached for an invalid sequence and for one cut off by the end of the input; iconv
            // leaves the input pointer at its first byte.
            const std::size_t skip = onBad(output, inLeft);
            if (skip == 0) {
                return false;
            }
            in += skip;
            inLeft -= skip;
            iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        }
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // A call without input writes out what iconv still holds back, such as a return to the
        // initial shift state.
        iconv(descriptor_, nullptr, nullptr, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        return true;
    }

  private:
    iconv_t descriptor_;
};

Converter& toUtf8() {
    thread_local Converter converter("UTF-8", "CP932");
    return converter;
}

Converter& toSjis() {
    thread_local Converter converter("CP932", "UTF-8");
    return converter;
}

}  // namespace

std::string sjisToUtf8(std::string_view sjis) {
    std::string result;
    // A two-byte character usually takes three bytes in UTF-8, hence 3/2. This is only a first
    // guess; the string grows when one-byte katakana, also three bytes each, need more.
    result.reserve(sjis.size() * 3 / 2);
    // Skipping a single byte gives the following one its own chance: 81h 20h becomes U+FFFD and a
    // space.
    toUtf8().convert(sjis, result, [](std::string& out, std::size_t) -> std::size_t {
        out += "\xEF\xBF\xBD";
        return 1;
    });
    return result;
}

std::optional<std::string> utf8ToSjis(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    if (!toSjis().convert(utf8, result, [](std::string&, std::size_t) -> std::size_t { return 0; })) {
        return std::nullopt;
    }
    return result;
}

std::optional<char32_t> sjisCharToCodePoint(std::string_view character) {
    if (character.empty() || character.size() > 2) {
        return std::nullopt;
    }
    std::string utf8;
    if (!toUtf8().convert(character, utf8, [](std::string&, std::size_t) -> std::size_t { return 0; })) {
        return std::nullopt;
    }
    // Exactly one code point must come out.
    const Utf8Character first = firstUtf8Character(utf8);
    // Two bytes may also be two characters: "AB" gives two bytes of UTF-8 but a first character of
    // length 1, so it is refused.
    if (first.length == 0 || first.length != utf8.size()) {
        return std::nullopt;
    }
    return first.codePoint;
}

// The result points into the given text and lives no longer than it. For 82h A0h 41h a limit of 2
// or 3 keeps that many bytes, but a limit of 1 gives an empty view, as the first character needs
// two.
std::string_view sjisPrefixWithin(std::string_view text, std::size_t maxBytes) {
    std::size_t length = 0;
    while (length < text.size()) {
        const bool twoBytes =
            isSjisLeadByte(static_cast<std::uint8_t>(text[length])) && length + 1 < text.size();
        const std::size_t next = length + (twoBytes ? 2 : 1);
        if (next > maxBytes) {
            break;
        }
        length = next;
    }
    return text.substr(0, length);
}

}  // namespace platform
