#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>

#include "platform/file_descriptor.h"

namespace platform {

namespace {

/// Tries before giving up on names that are all taken (by a writer that was killed, or by
/// someone sharing the folder who guesses them).
constexpr int TEMPORARY_NAME_ATTEMPTS = 100;

std::uint32_t randomNumber(int attempt) {
    std::uint32_t number = 0;
    if (::getrandom(&number, sizeof number, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof number)) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        number = static_cast<std::uint32_t>(now) ^ static_cast<std::uint32_t>(attempt * 2654435761u);
    }
    return number;
}

int createTemporary(int folder, std::string_view base, std::string& name) {
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        name = std::string(base) + "." + std::to_string(::getpid()) + "." +
               std::to_string(randomNumber(attempt)) + ".tmp";
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

/// Only root may give a file away, and a group only to one of its own: where that is refused
/// the writer owns it, as with any file it creates.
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

FileWrite writeThroughTemporary(int folder, std::string_view base, std::string_view bytes,
                                const struct stat* replaced, const PlaceTemporary& place) {
    std::string temporary;
    FileDescriptor fd(createTemporary(folder, base, temporary));
    if (fd.get() < 0) {
        return writeFailure(errno);
    }
    if (replaced != nullptr) {
        keepOwnerAndMode(fd.get(), *replaced);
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
        if (place(temporary)) {
            return {};
        }
        error = errno;
    }
    ::unlinkat(folder, temporary.c_str(), 0);
    return writeFailure(error);
}

}  // namespace platform
