#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/file_descriptor.h"

namespace platform {

namespace {

/// Tries before giving up on names that are all taken (by a writer that was killed, or by
/// someone sharing the folder who guesses them).
constexpr int TEMPORARY_NAME_ATTEMPTS = 100;

FileWrite failed(int error) {
    return {false, error};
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
    return {true, 0};
}

std::uint32_t randomNumber(int attempt) {
    std::uint32_t number = 0;
    if (::getrandom(&number, sizeof number, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof number)) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        number = static_cast<std::uint32_t>(now) ^ static_cast<std::uint32_t>(attempt * 2654435761u);
    }
    return number;
}

/// Creates a new file beside the target, named after it and this process. Mode 0666, so the
/// umask gives it the permissions of any other new file.
int createTemporaryFile(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        name =
            target + "." + std::to_string(::getpid()) + "." + std::to_string(randomNumber(attempt)) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

/// The replaced file's owner, group and permission bits on the new one. Only root may give a
/// file away, and a group only to one of its own: where that is refused the writer owns it, as
/// with any file it creates.
void keepOwnerAndMode(int fd, const struct stat& old) {
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither: the file is the writer's own.
        }
    }
    ::fchmod(fd, old.st_mode & 0777);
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

    std::string temporary;
    FileDescriptor fd(createTemporaryFile(file.string(), temporary));
    if (fd.get() < 0) {
        return failed(errno);
    }
    if (exists) {
        keepOwnerAndMode(fd.get(), old);
    }
    const bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    int error = errno;
    // The close is checked too: a file system may report a delayed write error only there.
    const bool closed = fd.close();
    if (written && !closed) {
        error = errno;
    }
    if (written && closed) {
        errno = 0;
        if (move(temporary, file)) {
            syncFolder(file.has_parent_path() ? file.parent_path() : std::filesystem::path("."));
            return {true, 0};
        }
        error = errno;
    }
    ::unlink(temporary.c_str());
    return failed(error);
}

std::string describeFailure(const FileWrite& result, const char* unknown) {
    return result.error != 0 ? std::strerror(result.error) : unknown;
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
