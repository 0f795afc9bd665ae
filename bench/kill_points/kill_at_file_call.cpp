// Preloaded into a program (LD_PRELOAD) to kill it at one file call: the calls that touch the
// data folder (the current directory, or below RAVIK_KILL_FOLDER) are counted, and the
// RAVIK_KILL_AT-th one is followed (RAVIK_KILL_WHEN=after) or preceded (before) by SIGKILL. Every
// counted call is written as a line to RAVIK_KILL_LOG, so a run with RAVIK_KILL_AT=0 lists the
// kill points. Calls on descriptors count when the descriptor was opened in the folder.
//
// Only the C library's entry points are replaced; what they do is unchanged.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {

constexpr int TRACKED_DESCRIPTORS = 65536;

// Threads may call at once; the atomic increment gives each counted call its own number from 1 up,
// so at most one matches killAt.
std::atomic<long> calls{0};
long killAt = -1;
bool killAfter = false;
int logFd = -1;
const char* folder = nullptr;
std::size_t folderLength = 0;
// Indexed by descriptor number: set by an open in the folder and cleared by close, since the
// kernel hands the number out again.
std::atomic<bool> tracked[TRACKED_DESCRIPTORS];

// Runs when the library is loaded. Without RAVIK_KILL_AT killAt is -1, and like 0 it is never
// reached, as the count starts at 1. Any RAVIK_KILL_WHEN other than "after" means before.
__attribute__((constructor)) void start() {
    const char* at = getenv("RAVIK_KILL_AT");
    killAt = at != nullptr ? strtol(at, nullptr, 10) : -1;
    const char* when = getenv("RAVIK_KILL_WHEN");
    killAfter = when != nullptr && strcmp(when, "after") == 0;
    folder = getenv("RAVIK_KILL_FOLDER");
    folderLength = folder != nullptr ? strlen(folder) : 0;
    if (const char* log = getenv("RAVIK_KILL_LOG")) {
        // The raw system call does not pass through the wrappers below, so opening the log is not
        // itself counted.
        logFd = static_cast<int>(
            syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    }
}

// A relative path counts as inside, as the program runs in the data folder. An absolute one must
// match up to a path boundary: with /tmp/data, /tmp/data/a counts but /tmp/database does not,
// because "b" follows the prefix. Give the folder without a trailing slash, since the boundary is
// looked for right after its last character.
bool inFolder(const char* path) {
    if (path == nullptr) {
        return false;
    }
    if (path[0] != '/') {
        return true;
    }
    return folderLength > 0 && strncmp(path, folder, folderLength) == 0 &&
           (path[folderLength] == '/' || path[folderLength] == '\0');
}

bool isTracked(int fd) {
    return fd >= 0 && fd < TRACKED_DESCRIPTORS && tracked[fd].load();
}

void track(int fd, bool on) {
    if (fd >= 0 && fd < TRACKED_DESCRIPTORS) {
        tracked[fd].store(on);
    }
}

// SIGKILL cannot be caught, so no handler, destructor or stdio flush runs and the files stay as
// they are at that moment.
void die() {
    syscall(SYS_kill, getpid(), SIGKILL);
}

/// Counts a call; returns its number.
long before(const char* name, const char* path) {
    const long number = ++calls;
    if (logFd >= 0) {
        char line[512];
        const int length =
            snprintf(line, sizeof line, "%ld %s %s\n", number, name, path != nullptr ? path : "-");
        // snprintf returns the length of the full line even when it did not fit, so the write is
        // capped at the 511 characters the buffer can hold. Going through write instead of the raw
        // system call would enter the wrapper below.
        if (length > 0) {
            syscall(SYS_write, logFd, line,
                    static_cast<std::size_t>(length) < sizeof line ? length : sizeof line - 1);
        }
    }
    if (number == killAt && !killAfter) {
        die();
    }
    return number;
}

// Takes the number before() gave. The real call's result plays no part, so a failed call is a kill
// point too.
void after(long number) {
    if (number == killAt && killAfter) {
        die();
    }
}

// RTLD_NEXT finds the definition that comes after this library; a plain lookup could find the
// wrapper itself and recurse without end. The cast checks nothing, so Function must match the real
// signature.
template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mode_t modeArgument(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

// The open, openat and creat variants all come here and leave through the real openat, which keeps
// the folder test and the tracking in one place. The name given is only for the log.
int openedAt(const char* name, int dirfd, const char* path, int flags, mode_t mode) {
    using OpenAt = int (*)(int, const char*, int, ...);
    static const auto openat = real<OpenAt>("openat");
    // openat ignores dirfd for an absolute path, so that is judged by itself. A relative path
    // below another directory counts when that directory's own descriptor is tracked.
    const bool counted = (dirfd == AT_FDCWD || path[0] == '/') ? inFolder(path) : isTracked(dirfd);
    const long number = counted ? before(name, path) : 0;
    const int fd = openat(dirfd, path, flags, mode);
    if (counted) {
        track(fd, true);
        after(number);
    }
    return fd;
}

// The two packs are deduced separately, so an argument may convert to its parameter's type; one
// shared pack would demand identical types. The path decides the counting and the log line, while
// the real call gets only the arguments.
template <typename... Parameters, typename... Arguments>
int pathCall(const char* name, const char* path, int (*call)(Parameters...), Arguments... arguments) {
    const bool counted = inFolder(path);
    const long number = counted ? before(name, path) : 0;
    const int result = call(arguments...);
    if (counted) {
        after(number);
    }
    return result;
}

// The descriptor is passed twice by the callers: here for the lookup, and again among the
// arguments for the real call.
template <typename Result, typename... Parameters, typename... Arguments>
Result fdCall(const char* name, int fd, Result (*call)(Parameters...), Arguments... arguments) {
    const bool counted = isTracked(fd);
    const long number = counted ? before(name, "fd") : 0;
    const Result result = call(arguments...);
    if (counted) {
        after(number);
    }
    return result;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openedAt("open", AT_FDCWD, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openedAt("open", AT_FDCWD, path, flags, mode);
}
int openat(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openedAt("openat", dirfd, path, flags, mode);
}
int openat64(int dirfd, const char* path, int flags, ...) {
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeArgument(flags, arguments);
    va_end(arguments);
    return openedAt("openat", dirfd, path, flags, mode);
}
// The C library's fortified headers call these _2 forms when an open has no mode argument, hence
// the 0.
int __open_2(const char* path, int flags) {
    return openedAt("open", AT_FDCWD, path, flags, 0);
}
int __open64_2(const char* path, int flags) {
    return openedAt("open", AT_FDCWD, path, flags, 0);
}
int __openat_2(int dirfd, const char* path, int flags) {
    return openedAt("openat", dirfd, path, flags, 0);
}
int __openat64_2(int dirfd, const char* path, int flags) {
    return openedAt("openat", dirfd, path, flags, 0);
}
int creat(const char* path, mode_t mode) {
    return openedAt("creat", AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC, mode);
}

FILE* fopen(const char* path, const char* mode) {
    static const auto call = real<FILE* (*)(const char*, const char*)>("fopen");
    const bool counted = inFolder(path);
    const long number = counted ? before("fopen", path) : 0;
    FILE* file = call(path, mode);
    if (counted) {
        // Tracked so that a later fsync or fchmod on the stream's descriptor counts too; the -1 of
        // a failed open is ignored by track.
        track(file != nullptr ? fileno(file) : -1, true);
        after(number);
    }
    return file;
}
FILE* fopen64(const char* path, const char* mode) {
    return fopen(path, mode);
}

ssize_t write(int fd, const void* bytes, size_t size) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    return fdCall("write", fd, call, fd, bytes, size);
}
ssize_t pwrite(int fd, const void* bytes, size_t size, off_t offset) {
    static const auto call = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return fdCall("pwrite", fd, call, fd, bytes, size, offset);
}
ssize_t pwrite64(int fd, const void* bytes, size_t size, off_t offset) {
    return pwrite(fd, bytes, size, offset);
}
int fsync(int fd) {
    static const auto call = real<int (*)(int)>("fsync");
    return fdCall("fsync", fd, call, fd);
}
int fdatasync(int fd) {
    static const auto call = real<int (*)(int)>("fdatasync");
    return fdCall("fdatasync", fd, call, fd);
}
int ftruncate(int fd, off_t size) {
    static const auto call = real<int (*)(int, off_t)>("ftruncate");
    return fdCall("ftruncate", fd, call, fd, size);
}
int ftruncate64(int fd, off_t size) {
    return ftruncate(fd, size);
}
int fchmod(int fd, mode_t mode) {
    static const auto call = real<int (*)(int, mode_t)>("fchmod");
    return fdCall("fchmod", fd, call, fd, mode);
}
int close(int fd) {
    static const auto call = real<int (*)(int)>("close");
    const bool counted = isTracked(fd);
    const long number = counted ? before("close", "fd") : 0;
    // Cleared before the real close: once the number is free, another thread may open a file under
    // it, and clearing afterwards would wipe that file's mark.
    track(fd, false);
    const int result = call(fd);
    if (counted) {
        after(number);
    }
    return result;
}

int rename(const char* from, const char* to) {
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    // Counted by the destination, so moving a finished file into the folder is a kill point
    // wherever it came from.
    return pathCall("rename", to, call, from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto call = real<int (*)(int, const char*, int, const char*)>("renameat");
    return pathCall("renameat", to, call, fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static const auto call = real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return pathCall("renameat2", to, call, fromDir, from, toDir, to, flags);
}
int unlink(const char* path) {
    static const auto call = real<int (*)(const char*)>("unlink");
    return pathCall("unlink", path, call, path);
}
int unlinkat(int dirfd, const char* path, int flags) {
    static const auto call = real<int (*)(int, const char*, int)>("unlinkat");
    return pathCall("unlinkat", path, call, dirfd, path, flags);
}
int remove(const char* path) {
    static const auto call = real<int (*)(const char*)>("remove");
    return pathCall("remove", path, call, path);
}
int rmdir(const char* path) {
    static const auto call = real<int (*)(const char*)>("rmdir");
    return pathCall("rmdir", path, call, path);
}
int mkdir(const char* path, mode_t mode) {
    static const auto call = real<int (*)(const char*, mode_t)>("mkdir");
    return pathCall("mkdir", path, call, path, mode);
}
int mkdirat(int dirfd, const char* path, mode_t mode) {
    static const auto call = real<int (*)(int, const char*, mode_t)>("mkdirat");
    return pathCall("mkdirat", path, call, dirfd, path, mode);
}
}
