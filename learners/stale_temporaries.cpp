/*
 * Decides from a file's name, then its type, age and writer process, whether a leftover temporary
 * can be deleted. The scan splits each name into target and writer id, asks the predicate about
 * the target, and only then examines the file itself. The level variant runs the same scan with a
 * fixed list of names.
 */
#include "learners/stale_temporaries.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
#include <optional>
#include <system_error>

namespace learners {

namespace {

bool allDigits(std::string_view text) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

/// The file a temporary "TARGET.PID.N.tmp" is written for, and its writer's process id.
struct TemporaryOf {
    std::string_view target;
    pid_t writer = 0;
};

// Works from the right, because the target may contain dots itself: "ravikk.lvl.4711.25.tmp" loses
// ".tmp", then "25", then "4711", which leaves "ravikk.lvl".
std::optional<TemporaryOf> parseTemporaryName(std::string_view name) {
    if (!name.ends_with(".tmp")) {
        return std::nullopt;
    }
    std::string_view rest = name.substr(0, name.size() - 4);
    const auto numberDot = rest.rfind('.');
    if (numberDot == std::string_view::npos || !allDigits(rest.substr(numberDot + 1))) {
        return std::nullopt;
    }
    rest = rest.substr(0, numberDot);
    const auto pidDot = rest.rfind('.');
    if (pidDot == std::string_view::npos || pidDot == 0 || !allDigits(rest.substr(pidDot + 1))) {
        return std::nullopt;
    }
    TemporaryOf temporary;
    temporary.target = rest.substr(0, pidDot);
    const std::string_view pid = rest.substr(pidDot + 1);
    // Ten digits can exceed pid_t; from_chars then leaves writer at 0, which counts as not
    // running.
    std::from_chars(pid.data(), pid.data() + pid.size(), temporary.writer);
    return temporary;
}

bool isLevelTarget(std::string_view target) {
    for (const std::string_view known : {"ravikk.lvl", "ravika.lvl", "raviko.lvl", ".pending-result"}) {
        if (target == known) {
            return true;
        }
    }
    return false;
}

/// Another live process with that id may be writing; this process at start-up is not.
bool writerMayBeRunning(pid_t pid) {
    // kill would take zero or a negative id as a process group, so neither may reach it.
    if (pid <= 0 || pid == ::getpid()) {
        return false;
    }
    // Signal 0 delivers nothing and only tests for existence; EPERM means the process exists but
    // belongs to someone else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

bool isLevelTemporaryName(std::string_view name) {
    const auto temporary = parseTemporaryName(name);
    return temporary && isLevelTarget(temporary->target);
}

int removeStaleLevelTemporaries(const std::filesystem::path& folder) {
    return removeStaleTemporaries(folder, isLevelTarget);
}

int removeStaleTemporaries(const std::filesystem::path& folder,
                           const std::function<bool(std::string_view target)>& isTarget) {
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const auto temporary = parseTemporaryName(name);
        if (!temporary || !isTarget(temporary->target)) {
            continue;
        }
        struct stat info {};
        // lstat does not follow a symbolic link, so a link fails the regular-file test.
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        // Age overrides a live process id, since the system may have reused it; exactly 60 seconds
        // already counts as old.
        const bool old = now - info.st_mtime >= STALE_TEMPORARY_AGE.count();
        if ((old || !writerMayBeRunning(temporary->writer)) && ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace learners
