/*
 * Opens a folder one component at a time and writes files relative to the descriptor that results.
 * Both writers hand writeThroughTemporary that descriptor, the bytes and a callback, and the
 * callback gives the temporary its final name and then syncs the folder. They differ in that
 * callback: replaceOwnFile renames over what stands there, createOwnFile refuses a name already
 * taken. Errors travel in errno, so cleanup calls must not disturb it before it is read.
 */
#include "platform/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_descriptor.h"
#include "platform/temporary_file.h"

namespace platform {

namespace {

Failure<> failed(int error) {
    return writeFailure(error);
}

// Called only for something that exists and is neither a regular file nor a folder, so what falls
// through is a block or character device.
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

}  // namespace

int openFolderNoFollow(const std::filesystem::path& folder) {
    const bool absolute = folder.is_absolute();
    int fd = ::open(absolute ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const auto& component : folder.relative_path()) {
        if (fd < 0) {
            return -1;
        }
        const std::string part = component.string();
        // A trailing slash yields an empty last component ("a/" gives "a", then ""); skipping it
        // keeps the descriptor already open.
        if (part.empty() || part == ".") {
            continue;
        }
        // O_NOFOLLOW would let ".." through, since it is a real directory and not a link.
        if (part == "..") {
            ::close(fd);
            errno = EPERM;
            return -1;
        }
        const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close may overwrite errno, so openat's error is kept for the caller.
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
    // Without following, a link counts as existing even when its target is missing.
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
    // In the current folder, the bare names (as the files are named everywhere else).
    const auto in = [&](const std::string& file) {
        // Only a given `move` needs paths; the default rename works from the folder's descriptor.
        return folder == "." ? std::filesystem::path(file) : folder / file;
    };
    const FileWrite write = writeThroughTemporary(
        dir.get(), name, bytes, regular ? &old : nullptr, [&](const std::string& temporary) {
            const bool moved = move != nullptr
                                   ? (*move)(in(temporary), in(target))
                                   : ::renameat(dir.get(), temporary.c_str(), dir.get(), target.c_str()) == 0;
            // The file's own fsync does not cover its directory entry; syncing the folder commits
            // the new name.
            if (moved) {
                ::fsync(dir.get());
            }
            return moved;
        });
    if (!write) {
        return write.failure();
    }
    return exists && !regular ? intruderOf(old.st_mode) : Intruder::NONE;
}

FileWrite createOwnFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
    FileDescriptor dir(openFolderNoFollow(folder));
    if (dir.get() < 0) {
        return failed(errno);
    }
    const std::string target(name);
    return writeThroughTemporary(dir.get(), name, bytes, nullptr, [&](const std::string& temporary) {
        // A hard link never replaces either; for file systems without renameat2's flag.
        bool moved =
            ::renameat2(dir.get(), temporary.c_str(), dir.get(), target.c_str(), RENAME_NOREPLACE) == 0;
        // EINVAL means the file system lacks the flag, ENOSYS that the kernel lacks the call.
        // EEXIST skips the fallback and is reported as it is.
        if (!moved && (errno == EINVAL || errno == ENOSYS)) {
            moved = ::linkat(dir.get(), temporary.c_str(), dir.get(), target.c_str(), 0) == 0;
            // The link leaves the temporary's name in place beside the new one, so that name is
            // removed, and linkat's errno must survive the removal.
            const int linkError = errno;
            ::unlinkat(dir.get(), temporary.c_str(), 0);
            errno = linkError;
        }
        if (moved) {
            ::fsync(dir.get());
        }
        return moved;
    });
}

}  // namespace platform
