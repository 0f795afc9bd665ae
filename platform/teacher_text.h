#pragma once
// The files a teacher edits (question files, ravik.dat, KEYFUNC.def, keydef98.def) come in the
// encoding the teacher's editor writes: Shift JIS (CP932) as on the old machine, or UTF-8, with
// or without a byte-order mark, as most editors on Linux write today. Each file is decided on its
// own and converted once, when it is loaded, into the Shift JIS the program works in. The file on
// disk is never changed.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_text.h"

namespace platform {

enum class TeacherEncoding {
    SHIFT_JIS,      ///< read as it is
    UTF8,           ///< converted from UTF-8
    UTF8_WITH_BOM,  ///< converted from UTF-8, the byte-order mark dropped
};

/// What a character with no Shift JIS form becomes: 〓 (81h ACh), the mark that Japanese
/// systems have always put where a character could not be shown. It is typed by no key, so a
/// question holding it is reported as one no learner can answer.
constexpr std::string_view UNCONVERTIBLE_REPLACEMENT{"\x81\xAC"};

/// A character of a UTF-8 file that has no Shift JIS form (line numbers count from 1).
struct UnconvertibleCharacter {
    std::size_t line;
    char32_t codePoint;
};

/// How the raw bytes were laid out, where that defeats reading them as text at all.
enum class RawTextForm {
    TEXT,
    /// Lines end in CR alone (an old Macintosh editor's line ends): text mode drops the CR, so
    /// the whole file reads as one line.
    CR_LINE_ENDS,
    /// UTF-16 (a byte-order mark FF FE or FE FF, or a NUL byte beside most characters): every
    /// other byte is 00, which ends each line's text where it is read.
    UTF16,
};

/// The raw form of a file's bytes, judged before text mode.
RawTextForm rawTextForm(std::string_view raw);

struct TeacherText {
    TeacherEncoding encoding = TeacherEncoding::SHIFT_JIS;
    RawTextForm form = RawTextForm::TEXT;
    /// The text in Shift JIS, in MS-DOS text mode (CR dropped, 1Ah ends it).
    std::string text;
    std::vector<UnconvertibleCharacter> unconvertible;
    /// For a file read as Shift JIS: the first line that would have been UTF-8 with multibyte
    /// characters on its own, and the first line that is not UTF-8. Both set means a file whose
    /// lines were saved in different encodings.
    std::optional<std::size_t> firstUtf8Line;
    std::optional<std::size_t> firstNonUtf8Line;
    /// For a file read as Shift JIS: it began with a UTF-8 byte-order mark, which was dropped.
    bool byteOrderMarkDropped = false;
    /// For a file read as Shift JIS: the first line holding bytes that are no Shift JIS character.
    std::optional<std::size_t> firstInvalidSjisLine;
};

/// Decides the encoding of raw file bytes (valid UTF-8 that holds at least one multibyte
/// character is UTF-8, anything else is Shift JIS) and gives the Shift JIS text in text mode.
TeacherText decodeTeacherText(std::string_view raw);

/// Reads a teacher's file with the limits of readDataFileBytes and decodes it.
FileRead<TeacherText> readTeacherFile(const std::filesystem::path& path);

/// The text of a teacher's file in Shift JIS.
FileRead<std::string> readTeacherTextFile(const std::filesystem::path& path);

}  // namespace platform
