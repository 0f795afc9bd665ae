/*
 * Takes an exclusive lock on a file and ties it to the life of a FileLock. The lock function opens
 * the parent folder, then the file relative to it without following a link, checks that it is a
 * regular file and only then asks the kernel through setLock. Once the descriptor is wrapped in a
 * FileLock, each early return closes it; on success it moves to the caller, and closing it in the
 * destructor releases the lock.
 */
#include "learners/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_descriptor.h"
#include "platform/own_file.h"
#include "platform/translation.h"

namespace learners {

namespace {

/// fcntl with an open-file-description lock, or a classic record lock where the kernel has none.
int setLock(int fd, bool wait) {
    // Start and length left at 0 cover the whole file, however far it grows.
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    int result = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &whole);
    // EINVAL is how a kernel without open-file-description locks answers; any other error is the
    // real result and must not lead to a second attempt.
    if (result == 0 || errno != EINVAL) {
        return result;
    }
    whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
#endif
    return ::fcntl(fd, wait ? F_SETLKW : F_SETLK, &whole);
}

}  // namespace

FileLock::~FileLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

platform::Result<FileLock, FileLock::Failed> FileLock::lock(const std::filesystem::path& file, bool wait) {
    platform::FileDescriptor folder(
        platform::openFolderNoFollow(file.has_parent_path() ? file.parent_path() : "."));
    const int fd = folder.get() < 0
                       ? -1
                       : ::openat(folder.get(), file.filename().c_str(),
                                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int openError = errno;
        return platform::fail(
            Failed::FAILED,
            cli::fillIn(
                trRavik("cannot open the lock file %s: %s"),
                {file.string(), openError == ELOOP ? trRavik("it is a symbolic link, which is not followed")
                                                   : std::strerror(openError)}),
            openError);
    }
    FileLock held(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return platform::fail(Failed::FAILED,
                              cli::fillIn(trRavik("cannot open the lock file %s: %s"),
                                          {file.string(), trRavik("not a regular file")}),
                              EINVAL);
    }
    while (setLock(fd, wait) != 0) {
        if (errno == EINTR) {
            continue;
        }
        // Without wait, a lock held by another program may show up as either error.
        if (errno == EAGAIN || errno == EACCES) {
            return platform::fail(Failed::HELD_ELSEWHERE, {}, errno);
        }
        const int lockError = errno;
        return platform::fail(
            Failed::FAILED,
            cli::fillIn(trRavik("cannot lock %s: %s"), {file.string(), std::strerror(lockError)}), lockError);
    }
    return held;
}

}  // namespace learners
