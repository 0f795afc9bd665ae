#include "platform/dos_text.h"

#include <fstream>
#include <iterator>
#include <limits>

namespace platform {

std::string applyDosTextMode(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (const char byte : raw) {
        if (byte == '\x1A') {
            break;
        }
        if (byte != '\r') {
            text.push_back(byte);
        }
    }
    return text;
}

std::optional<std::string> readDosTextFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    // A read error (a directory opened by that name, an I/O error) throws from inside the
    // stream buffer rather than setting badbit; either way the file could not be read.
    try {
        std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (file.bad()) {
            return std::nullopt;
        }
        return applyDosTextMode(raw);
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

std::string TextReader::readLine(std::size_t maxBytes) {
    std::string line;
    while (line.size() < maxBytes) {
        if (position_ >= text_.size()) {
            eof_ = true;
            return line;
        }
        const char byte = text_[position_++];
        if (byte == '\n') {
            return line;
        }
        line.push_back(byte);
    }
    return line;
}

void TextReader::skipSpace() {
    while (position_ < text_.size() && isCSpace(static_cast<unsigned char>(text_[position_]))) {
        ++position_;
    }
    if (position_ >= text_.size()) {
        eof_ = true;
    }
}

std::optional<std::string_view> TextReader::readToken() {
    skipSpace();
    if (position_ >= text_.size()) {
        return std::nullopt;
    }
    const std::size_t begin = position_;
    while (position_ < text_.size() && !isCSpace(static_cast<unsigned char>(text_[position_]))) {
        ++position_;
    }
    if (position_ >= text_.size()) {
        eof_ = true;
    }
    return text_.substr(begin, position_ - begin);
}

std::optional<ParsedInteger> parseCInteger(std::string_view text, int base) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    auto digitValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'z') return c - 'a' + 10;
        if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
        return 99;
    };
    if (base == 0 || base == 16) {
        if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
            i + 2 < text.size() && digitValue(text[i + 2]) < 16) {
            base = 16;
            i += 2;
        } else if (base == 0) {
            base = (i < text.size() && text[i] == '0') ? 8 : 10;
        }
    }
    const std::size_t digitsStart = i;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    constexpr std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    while (i < text.size() && digitValue(text[i]) < base) {
        if (!overflow) {
            magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue(text[i]));
            overflow = magnitude > limit;
        }
        ++i;
    }
    if (i == digitsStart) {
        return std::nullopt;
    }
    std::int64_t value = static_cast<std::int64_t>(magnitude);
    if (overflow) {
        value = negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    } else if (negative) {
        value = -value;
    }
    return ParsedInteger{value, i};
}

}  // namespace platform
