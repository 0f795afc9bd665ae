#include "app/lesson_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

/// Moves a full log aside. Only a regular file is moved, so a link planted under the name is
/// left alone (and the open below refuses it).
void rotateWhenFull(const std::filesystem::path& log, const std::filesystem::path& old) {
    struct stat status {};
    if (::lstat(log.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::size_t>(status.st_size) >= LESSON_LOG_MAX_BYTES) {
        std::rename(log.c_str(), old.c_str());
    }
}

}  // namespace

bool appendLessonLog(const std::filesystem::path& folder, std::string_view text) {
    const std::filesystem::path log = folder / LESSON_LOG_FILE_NAME;
    rotateWhenFull(log, folder / LESSON_LOG_OLD_FILE_NAME);
    const int fd = ::open(
        log.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool written = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    std::size_t done = 0;
    while (written && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && written;
}
