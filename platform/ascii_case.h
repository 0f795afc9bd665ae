#pragma once
// Comparing names typed by hand (settings words, file extensions, key names) without regard to
// the case of their ASCII letters; every other byte must match as it is. For ASCII and UTF-8
// text, whose other bytes are all 80h or above; not for Shift JIS, where the second byte of a
// character may be an ASCII letter. Independent of the locale, unlike std::tolower.

#include <algorithm>
#include <string_view>

namespace platform {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

constexpr bool endsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           equalsIgnoringAsciiCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace platform
