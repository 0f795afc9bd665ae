#pragma once
// MS-DOS text files as the program's data files are written: carriage returns are dropped on
// reading and a byte 1Ah ends the file, so lines may end in CR LF or LF. Every loader reads
// through here, and parses from memory with the C library's rules (fgets, fscanf "%s", strtol).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

/// The text-mode view of raw file bytes: CR bytes dropped, everything from the first 1Ah on cut.
std::string applyDosTextMode(std::string_view raw);

/// The largest data file that is read: far above any real lesson, key table or recording (a
/// question file of 10,000 full lines is 800 KB), and small enough that a link to an endless
/// file cannot fill the memory. A longer file is not read at all.
constexpr std::uintmax_t DATA_FILE_MAX_BYTES = 4u << 20;

/// How reading a data file went: the cause of a failed read, and READ in the reports of loaders
/// that also describe a file read well (a failed read never carries READ).
enum class FileReadStatus {
    READ,                ///< the whole file was read
    CANNOT_OPEN,         ///< missing, or no permission
    NOT_A_REGULAR_FILE,  ///< a directory, FIFO, device or socket: never read, so never waited on
    TOO_LARGE,           ///< over DATA_FILE_MAX_BYTES
    READ_ERROR,          ///< an I/O error part way
};

/// A data file's content, or why it gave none: the cause, the errno where a system call failed,
/// and a message in the user's language (strerror, "not a regular file", or the size limit).
template <class T>
using FileRead = Result<T, FileReadStatus>;

/// READ for a file read, else the cause: for the loaders' reports.
template <class T>
FileReadStatus readStatus(const FileRead<T>& read) {
    return read ? FileReadStatus::READ : read.failure().cause;
}

/// Reads a whole data file as it is on disk. The file is opened without blocking, so a FIFO
/// whose writer never comes cannot stop the program, and only a regular file is read, up to
/// DATA_FILE_MAX_BYTES (a file that grows past that while being read is TOO_LARGE as well).
FileRead<std::string> readDataFileBytes(const std::filesystem::path& path);

/// Reads a whole file in text mode (see readDataFileBytes for what is refused).
FileRead<std::string> readDosTextFile(const std::filesystem::path& path);

/// True for the bytes that the C library counts as white space (20h and 09h–0Dh).
constexpr bool isCSpace(unsigned char byte) {
    return byte == 0x20 || (byte >= 0x09 && byte <= 0x0D);
}

/// Reads lines and tokens from text held in memory, with the end-of-file flag of a C stream:
/// it is set by a read that runs into the end of the text, not by a read that stops just before.
class TextReader {
  public:
    explicit TextReader(std::string_view text) : text_(text) {}

    /// Like fgets with a buffer of maxBytes + 1: takes bytes up to the line feed or until
    /// maxBytes are taken, whichever comes first. The line feed is consumed (and not stored)
    /// only when it comes within the limit; the rest of a longer line is the next line.
    std::string readLine(std::size_t maxBytes);

    /// Like fscanf "%s": skips white space, then takes bytes up to the next white space or the
    /// end. Nothing when only white space was left.
    std::optional<std::string_view> readToken();

    /// Skips white space (sets the end flag when that reaches the end).
    void skipSpace();

    bool eof() const { return eof_; }
    bool atEnd() const { return position_ >= text_.size(); }
    std::string_view rest() const { return text_.substr(position_); }
    std::size_t position() const { return position_; }

  private:
    std::string_view text_;
    std::size_t position_ = 0;
    bool eof_ = false;
};

/// An integer read the way strtol reads one: optional white space, an optional sign, and with
/// base 0 a prefix 0x/0X for hexadecimal or 0 for octal. A value beyond 64 bits saturates.
struct ParsedInteger {
    std::int64_t value;
    std::size_t length;  ///< bytes consumed, leading white space included
};
std::optional<ParsedInteger> parseCInteger(std::string_view text, int base);

/// The low 16 bits of a value as a signed 16-bit number (what a 16-bit int keeps of it).
constexpr std::int16_t low16(std::int64_t value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(value) & 0xFFFFu));
}

}  // namespace platform
