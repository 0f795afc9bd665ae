#include "platform/teacher_text.h"

#include <algorithm>
#include <cstdint>

#include "platform/sjis.h"
#include "platform/unicode_text.h"

namespace platform {
namespace {

constexpr std::string_view BYTE_ORDER_MARK{"\xEF\xBB\xBF"};
constexpr std::string_view REPLACEMENT_CHARACTER_UTF8{"\xEF\xBF\xBD"};

bool holdsMultibyte(std::string_view bytes) {
    for (const char byte : bytes) {
        if (static_cast<std::uint8_t>(byte) >= 0x80) {
            return true;
        }
    }
    return false;
}

/// Calls each(line, lineNumber) for the lines of a text (split at LF; the last may be empty).
template <typename Each>
void forEachLine(std::string_view text, Each each) {
    std::size_t lineNumber = 1;
    for (;;) {
        const std::size_t end = text.find('\n');
        each(text.substr(0, end), lineNumber);
        if (end == std::string_view::npos) {
            return;
        }
        text.remove_prefix(end + 1);
        ++lineNumber;
    }
}

/// Converts one line of valid UTF-8; a character without a Shift JIS form becomes the
/// replacement and is noted.
void convertUtf8Line(std::string_view line, std::size_t lineNumber, TeacherText& out) {
    if (const auto whole = utf8ToSjis(line)) {
        out.text += *whole;
        return;
    }
    while (!line.empty()) {
        const Utf8Character character = firstUtf8Character(line);
        const std::size_t length = character.length;
        const std::string_view sequence = line.substr(0, length);
        if (const auto converted = utf8ToSjis(sequence)) {
            out.text += *converted;
        } else {
            out.text += UNCONVERTIBLE_REPLACEMENT;
            out.unconvertible.push_back({lineNumber, character.codePoint});
        }
        line.remove_prefix(length);
    }
}

}  // namespace

RawTextForm rawTextForm(std::string_view raw) {
    if (raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF")) {
        return RawTextForm::UTF16;
    }
    // UTF-16 without a mark: ASCII text has a 00 byte beside every character.
    std::size_t nuls = 0;
    const std::size_t sample = std::min<std::size_t>(raw.size(), 4096);
    for (std::size_t i = 0; i < sample; ++i) {
        nuls += raw[i] == '\0' ? 1 : 0;
    }
    if (sample >= 4 && nuls * 3 >= sample) {
        return RawTextForm::UTF16;
    }
    const std::string_view body = raw.substr(0, raw.find('\x1A'));
    if (body.find('\n') == std::string_view::npos && body.find('\r') != std::string_view::npos) {
        // A single line with one CR at its end is an ordinary one-line file.
        const std::size_t first = body.find('\r');
        if (first + 1 < body.size() && body.find_first_not_of('\r', first) != std::string_view::npos) {
            return RawTextForm::CR_LINE_ENDS;
        }
    }
    return RawTextForm::TEXT;
}

TeacherText decodeTeacherText(std::string_view raw) {
    // CR, LF and 1Ah are the same bytes in both encodings and never part of a multibyte
    // character of either, so text mode can be applied before the encoding is known.
    const std::string text = applyDosTextMode(raw);
    TeacherText result;
    result.form = rawTextForm(raw);
    if (isValidUtf8(text) && holdsMultibyte(text)) {
        std::string_view body = text;
        result.encoding = TeacherEncoding::UTF8;
        if (body.starts_with(BYTE_ORDER_MARK)) {
            body.remove_prefix(BYTE_ORDER_MARK.size());
            result.encoding = TeacherEncoding::UTF8_WITH_BOM;
        }
        result.text.reserve(body.size());
        bool first = true;
        forEachLine(body, [&](std::string_view line, std::size_t lineNumber) {
            if (!first) {
                result.text += '\n';
            }
            first = false;
            convertUtf8Line(line, lineNumber, result);
        });
        return result;
    }
    result.encoding = TeacherEncoding::SHIFT_JIS;
    // A byte-order mark says the editor meant UTF-8 even where the rest is not: it is dropped
    // rather than shown as two stray characters.
    std::string_view body = text;
    if (body.starts_with(BYTE_ORDER_MARK)) {
        body.remove_prefix(BYTE_ORDER_MARK.size());
        result.byteOrderMarkDropped = true;
    }
    result.text = body;
    forEachLine(body, [&](std::string_view line, std::size_t lineNumber) {
        const bool utf8 = isValidUtf8(line);
        if (utf8 && holdsMultibyte(line) && !result.firstUtf8Line) {
            result.firstUtf8Line = lineNumber;
        }
        if (!utf8 && !result.firstNonUtf8Line) {
            result.firstNonUtf8Line = lineNumber;
        }
        if (!result.firstInvalidSjisLine && holdsMultibyte(line) &&
            sjisToUtf8(line).find(REPLACEMENT_CHARACTER_UTF8) != std::string::npos) {
            result.firstInvalidSjisLine = lineNumber;
        }
    });
    return result;
}

FileRead<TeacherText> readTeacherFile(const std::filesystem::path& path) {
    FileRead<std::string> file = readDataFileBytes(path);
    if (!file) {
        return std::move(file).failure();
    }
    return decodeTeacherText(*file);
}

FileRead<std::string> readTeacherTextFile(const std::filesystem::path& path) {
    FileRead<TeacherText> file = readTeacherFile(path);
    if (!file) {
        return std::move(file).failure();
    }
    return std::move(file->text);
}

}  // namespace platform
