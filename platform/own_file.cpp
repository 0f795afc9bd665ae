#include "platform/own_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/file_descriptor.h"

namespace platform {

namespace {

constexpr int TEMPORARY_NAME_ATTEMPTS = 100;

OwnFileWrite failed(int error) {
    OwnFileWrite result;
    result.error = error;
    return result;
}

Intruder intruderOf(mode_t mode) {
    if (S_ISLNK(mode)) {
        return Intruder::SYMBOLIC_LINK;
    }
    if (S_ISFIFO(mode)) {
        return Intruder::FIFO;
    }
    if (S_ISSOCK(mode)) {
        return Intruder::SOCKET;
    }
    return Intruder::DEVICE;
}

/// A new file in the folder, named after the target and this process.
int createTemporary(int folder, std::string_view name, std::string& temporary) {
    for (int attempt = 0; attempt < TEMPORARY_NAME_ATTEMPTS; ++attempt) {
        std::uint32_t number = 0;
        if (::getrandom(&number, sizeof number, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof number)) {
            number =
                static_cast<std::uint32_t>(attempt) * 2654435761u ^ static_cast<std::uint32_t>(::getpid());
        }
        temporary =
            std::string(name) + "." + std::to_string(::getpid()) + "." + std::to_string(number) + ".tmp";
        const int fd =
            ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

}  // namespace

int openFolderNoFollow(const std::filesystem::path& folder) {
    const bool absolute = folder.is_absolute();
    int fd = ::open(absolute ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const auto& component : folder.relative_path()) {
        if (fd < 0) {
            return -1;
        }
        const std::string part = component.string();
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            ::close(fd);
            errno = EPERM;
            return -1;
        }
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(fd);
        errno = error;
        fd = next;
    }
    return fd;
}

OwnFileWrite replaceOwnFile(const std::filesystem::path& folder, std::string_view name,
                            std::string_view bytes, const MoveFile* move) {
    FileDescriptor dir(openFolderNoFollow(folder));
    if (dir.get() < 0) {
        return failed(errno);
    }
    const std::string target(name);
    struct stat old {};
    const bool exists = ::fstatat(dir.get(), target.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        return failed(errno);
    }
    if (exists && S_ISDIR(old.st_mode)) {
        return failed(EISDIR);
    }
    const bool regular = exists && S_ISREG(old.st_mode);
    // A regular file that may not be written is refused, as opening it for writing would be.
    if (regular && ::faccessat(dir.get(), target.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0) {
        return failed(errno);
    }
    std::string temporary;
    FileDescriptor fd(createTemporary(dir.get(), name, temporary));
    if (fd.get() < 0) {
        return failed(errno);
    }
    if (regular) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0 &&
                ::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid) != 0) {
                // Neither: the file is the writer's own.
            }
        }
        ::fchmod(fd.get(), old.st_mode & 0777);
    }
    const bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    int error = errno;
    const bool closed = fd.close();
    if (written && !closed) {
        error = errno;
    }
    if (written && closed) {
        errno = 0;
        // In the current folder, the bare names (as the files are named everywhere else).
        const auto in = [&](const std::string& file) {
            return folder == "." ? std::filesystem::path(file) : folder / file;
        };
        const bool moved = move != nullptr
                               ? (*move)(in(temporary), in(target))
                               : ::renameat(dir.get(), temporary.c_str(), dir.get(), target.c_str()) == 0;
        if (moved) {
            ::fsync(dir.get());
            OwnFileWrite result;
            result.written = true;
            result.replaced = exists && !regular ? intruderOf(old.st_mode) : Intruder::NONE;
            return result;
        }
        error = errno;
    }
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    return failed(error);
}

FileWrite createOwnFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
    FileDescriptor dir(openFolderNoFollow(folder));
    if (dir.get() < 0) {
        return failed(errno);
    }
    std::string temporary;
    FileDescriptor fd(createTemporary(dir.get(), name, temporary));
    if (fd.get() < 0) {
        return failed(errno);
    }
    const bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    int error = errno;
    const bool closed = fd.close();
    if (written && !closed) {
        error = errno;
    }
    if (written && closed) {
        const std::string target(name);
        // A hard link never replaces either; for file systems without renameat2's flag.
        bool moved =
            ::renameat2(dir.get(), temporary.c_str(), dir.get(), target.c_str(), RENAME_NOREPLACE) == 0;
        if (!moved && (errno == EINVAL || errno == ENOSYS)) {
            moved = ::linkat(dir.get(), temporary.c_str(), dir.get(), target.c_str(), 0) == 0;
            const int linkError = errno;
            ::unlinkat(dir.get(), temporary.c_str(), 0);
            errno = linkError;
        }
        if (moved) {
            ::fsync(dir.get());
            return {true, 0};
        }
        error = errno;
    }
    ::unlinkat(dir.get(), temporary.c_str(), 0);
    return failed(error);
}

}  // namespace platform
