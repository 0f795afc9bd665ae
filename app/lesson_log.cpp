#include "app/lesson_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/file_descriptor.h"
#include "platform/translation.h"

namespace {

/// Moves a full log aside. Only a regular file is moved, so a link planted under the name is
/// left alone (and the open below refuses it).
platform::Failure<> systemFailure(int error) {
    return platform::fail(std::strerror(error), error);
}

void rotateWhenFull(const std::filesystem::path& log, const std::filesystem::path& old) {
    struct stat status {};
    if (::lstat(log.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::size_t>(status.st_size) >= LESSON_LOG_MAX_BYTES) {
        std::rename(log.c_str(), old.c_str());
    }
}

}  // namespace

platform::Result<void> appendLessonLog(const std::filesystem::path& folder, std::string_view text) {
    const std::filesystem::path log = folder / LESSON_LOG_FILE_NAME;
    rotateWhenFull(log, folder / LESSON_LOG_OLD_FILE_NAME);
    constexpr int FLAGS = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    bool created = false;
    int descriptor = ::open(log.c_str(), FLAGS);
    if (descriptor < 0 && errno == ENOENT) {
        descriptor = ::open(log.c_str(), FLAGS | O_CREAT | O_EXCL, 0666);
        created = descriptor >= 0;
    }
    if (descriptor < 0) {
        return systemFailure(errno);
    }
    platform::FileDescriptor fd(descriptor);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        return systemFailure(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return platform::fail(trRavik("not a regular file"));
    }
    int error = platform::writeAll(fd.get(), text) ? 0 : errno;
    if (error == 0 && !fd.close()) {
        error = errno;
    }
    if (error == 0) {
        return {};
    }
    // A check is logged whole or not at all: a teacher never finds half of one, nor an empty log.
    if (created) {
        ::unlink(log.c_str());
    } else if (fd.get() >= 0) {
        // Should even this fail, the log keeps the part written; the whole check is on standard
        // error all the same.
        [[maybe_unused]] const int cut = ::ftruncate(fd.get(), status.st_size);
    }
    return systemFailure(error);
}
