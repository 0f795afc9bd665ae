#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

#include "platform/file_descriptor.h"
#include "platform/temporary_file.h"

namespace platform {

namespace {

FileWrite failed(int error) {
    return writeFailure(error);
}

/// The descriptor that /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N names, or -1.
/// Opening such a name anew would start a regular file from its beginning and drop O_APPEND, so
/// what the shell redirected is written through the descriptor itself.
int descriptorNamed(std::string_view path) {
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (path.starts_with(prefix)) {
            const std::string_view digits = path.substr(prefix.size());
            int fd = -1;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
            if (error == std::errc{} && end == digits.data() + digits.size() && fd >= 0) {
                return fd;
            }
        }
    }
    return -1;
}

/// Writes into what is already there (a pipe, a terminal, a device); there is no old content to
/// keep, so each write and the close are only checked.
FileWrite writeInPlace(int descriptor, std::string_view bytes) {
    if (descriptor < 0) {
        return failed(errno);
    }
    FileDescriptor fd(descriptor);
    if (!writeAll(fd.get(), bytes)) {
        return failed(errno);
    }
    if (!fd.close()) {
        return failed(errno);
    }
    return {};
}

}  // namespace

bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

FileWrite writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                              const MoveFile& move) {
    if (const int fd = descriptorNamed(target.native()); fd >= 0) {
        return writeInPlace(::fcntl(fd, F_DUPFD_CLOEXEC, 0), bytes);
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return failed(errno);
    }
    if (exists && S_ISDIR(old.st_mode)) {
        return failed(EISDIR);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return writeInPlace(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC), bytes);
    }
    std::filesystem::path file = target;
    if (exists) {
        // The rename would replace a file that may not be written; opening it would be refused.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            return failed(errno);
        }
        std::error_code error;
        if (std::filesystem::is_symlink(target, error)) {
            if (auto linked = std::filesystem::canonical(target, error); !error) {
                file = std::move(linked);
            }
        }
    }

    return writeThroughTemporary(
        AT_FDCWD, file.native(), bytes, exists ? &old : nullptr, [&](const std::string& temporary) {
            if (!move(temporary, file)) {
                return false;
            }
            syncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
            return true;
        });
}

Failure<> writeFailure(int error) {
    return fail(error != 0 ? std::strerror(error) : std::string(), error);
}

std::string describeFailure(const Failure<>& failure, const char* unknown) {
    return failure.errorNumber != 0 ? std::strerror(failure.errorNumber) : unknown;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            // No progress and no error: a device that takes no more, as a full disk does.
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace platform
