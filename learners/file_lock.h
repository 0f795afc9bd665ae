#pragma once
// A lock on a file of its own, held for as long as the object lives: one program per learner,
// and one take-over of the data folder at a time.
//
// The lock is an fcntl(2) record lock on the whole file (an open-file-description lock where the
// kernel has them, else a classic POSIX one): it is the kind that NFS (through the lock manager,
// or the NFSv4 protocol itself) and SMB/CIFS carry to the server, so two computers sharing a
// network home folder see each other's lock. flock(2) is not used: on some network file systems
// it is only local to one computer. The kernel (or the server, when its lease runs out) drops the
// lock of a program that was killed, so a lock is never left behind.

#include <filesystem>

#include "platform/result.h"

namespace learners {

class FileLock {
  public:
    FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    ~FileLock();

    /// Why no lock was taken.
    enum class Failed {
        HELD_ELSEWHERE,  ///< another program holds it (only without wait); no message
        FAILED,          ///< the message says why, errorNumber is the errno
    };

    /// Takes the lock on `file` (made when missing, mode 0666 less the umask; never through a
    /// link, never a FIFO or device), held by the FileLock given back. wait: block until another
    /// holder lets go.
    static platform::Result<FileLock, Failed> lock(const std::filesystem::path& file, bool wait);

  private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace learners
