#include "learners/name_reading.h"

#include <fstream>

#include "platform/sjis.h"

namespace learners {

namespace {

/// Enough for the longest reading in UTF-8, and a little more to tell that a line is longer.
constexpr std::size_t MOST_BYTES_READ = NAME_READING_MAX_CHARACTERS * 4 + 8;

std::size_t codePoints(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

}  // namespace

std::optional<std::string> givenNameReading(const std::filesystem::path& learnerFolder) {
    std::ifstream in(learnerFolder / NAME_READING_FILE_NAME, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string line(MOST_BYTES_READ, '\0');
    in.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(in.gcount()));
    if (line.starts_with("\xEF\xBB\xBF")) {
        line.erase(0, 3);  // a byte-order mark an editor wrote
    }
    const std::size_t end = line.find_first_of("\r\n");
    if (end == std::string::npos && line.size() == MOST_BYTES_READ) {
        return std::nullopt;  // no line end within the longest reading
    }
    line.resize(std::min(end, line.size()));
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    while (!line.empty() && line.front() == ' ') {
        line.erase(0, 1);
    }
    if (line.empty() || codePoints(line) > NAME_READING_MAX_CHARACTERS) {
        return std::nullopt;
    }
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    if (!platform::utf8ToSjis(line)) {
        return std::nullopt;
    }
    return line;
}

}  // namespace learners
