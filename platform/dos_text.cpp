/*
 * Reads data files whole into memory and parses them there. readDosTextFile takes the raw bytes
 * from readDataFileBytes and passes them through applyDosTextMode; a failure is handed on with its
 * cause unchanged. TextReader then walks such text with one position shared by its line and token
 * reads, so the two can be mixed. parseCInteger works on its own, on whatever text it is given.
 */
#include "platform/dos_text.h"
#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>

#include "platform/translation.h"

namespace platform {

namespace {

/// The failure of the system call that just set errno.
Failure<FileReadStatus> systemFailure(FileReadStatus cause) {
    // errno is saved first, because strerror may itself change it.
    const int error = errno;
    return fail(cause, std::strerror(error), error);
}

Failure<FileReadStatus> tooLarge() {
    return fail(FileReadStatus::TOO_LARGE,
                cli::fillIn(trRavik("larger than %s bytes"), {std::to_string(DATA_FILE_MAX_BYTES)}), EFBIG);
}

}  // namespace

std::string applyDosTextMode(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (const char byte : raw) {
        // The end mark itself is not kept: the bytes "A", CR, LF, 1Ah, "B" give "A", LF.
        if (byte == '\x1A') {
            break;
        }
        if (byte != '\r') {
            text.push_back(byte);
        }
    }
    return text;
}

FileRead<std::string> readDataFileBytes(const std::filesystem::path& path) {
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for a writer; the
    // fstat below then refuses it, and anything else that is not a regular file.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        return systemFailure(FileReadStatus::CANNOT_OPEN);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return systemFailure(FileReadStatus::READ_ERROR);
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(FileReadStatus::NOT_A_REGULAR_FILE, trRavik("not a regular file"));
    }
    // Checked before the reserve below, so an oversized file costs no memory.
    if (static_cast<std::uintmax_t>(status.st_size) > DATA_FILE_MAX_BYTES) {
        return tooLarge();
    }
    // A regular file never blocks, but reads should behave as they do for every other file.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal that interrupts the read before any byte arrives is no error; the same read
            // is tried again.
            if (errno == EINTR) {
                continue;
            }
            return systemFailure(FileReadStatus::READ_ERROR);
        }
        if (got == 0) {
            return bytes;
        }
        // The size from fstat may be out of date by now, so the limit is tested again before each
        // append and bytes never exceeds it.
        if (bytes.size() + static_cast<std::size_t>(got) > DATA_FILE_MAX_BYTES) {
            return tooLarge();
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

FileRead<std::string> readDosTextFile(const std::filesystem::path& path) {
    FileRead<std::string> file = readDataFileBytes(path);
    if (!file) {
        return std::move(file).failure();
    }
    return applyDosTextMode(*file);
}

std::string TextReader::readLine(std::size_t maxBytes) {
    std::string line;
    // A line of exactly maxBytes leaves its line feed unread: with a limit of 3, "abc" LF gives
    // "abc" and then an empty line. A limit of 0 returns an empty line without moving on.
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

// The token is a view into the reader's text, not a copy, so it is valid only as long as that
// text. A token that touches the end of the text sets the end flag although it is returned
// normally.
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
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'Z')
            return c - 'A' + 10;
        // Larger than any base up to 36, so any other character ends the number.
        return 99;
    };
    if (base == 0 || base == 16) {
        // The prefix counts only when a hexadecimal digit follows. "0x" alone in base 0 is read as
        // octal 0 with length 1, leaving the "x" unread.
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
        // The test comes before the multiplication, so the magnitude never wraps round.
        const auto digit = static_cast<std::uint64_t>(digitValue(text[i]));
        const auto radix = static_cast<std::uint64_t>(base);
        // In base 10, after 922337203685477580 a digit 7 still fits, since (limit - 7) / 10 is
        // that same number; for a digit 8 the quotient is one less, and overflow is set.
        if (!overflow && magnitude > (limit - digit) / radix) {
            overflow = true;
        }
        if (!overflow) {
            magnitude = magnitude * radix + digit;
        }
        // Digits are consumed after an overflow too, so length covers the whole number.
        ++i;
    }
    if (i == digitsStart) {
        return std::nullopt;
    }
    std::int64_t value = static_cast<std::int64_t>(magnitude);
    // The magnitude stops at the positive maximum, so the text of the 64-bit minimum also counts
    // as an overflow; saturating gives exactly that value.
    if (overflow) {
        value =
            negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    } else if (negative) {
        value = -value;
    }
    return ParsedInteger{value, i};
}

}  // namespace platform
