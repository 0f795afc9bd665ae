#include "learners/stale_temporaries.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <ctime>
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

/// The name of the file a temporary is written for: a level file or the result journal.
std::string_view targetOf(std::string_view name) {
    for (const std::string_view target : {"ravikk.lvl", "ravika.lvl", "raviko.lvl", ".pending-result"}) {
        if (name.size() > target.size() && name.starts_with(target) && name[target.size()] == '.') {
            return target;
        }
    }
    return {};
}

/// The process id a temporary's name carries.
pid_t writerOf(std::string_view name) {
    const std::string_view rest = name.substr(targetOf(name).size() + 1);
    pid_t pid = 0;
    std::from_chars(rest.data(), rest.data() + rest.find('.'), pid);
    return pid;
}

/// Another live process with that id may be writing; this process at start-up is not.
bool writerMayBeRunning(pid_t pid) {
    if (pid <= 0 || pid == ::getpid()) {
        return false;
    }
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

bool isLevelTemporaryName(std::string_view name) {
    const std::string_view target = targetOf(name);
    if (target.empty() || !name.ends_with(".tmp") || name.size() < target.size() + 1 + 4) {
        return false;
    }
    const std::string_view numbers = name.substr(target.size() + 1, name.size() - target.size() - 1 - 4);
    const auto dot = numbers.find('.');
    return dot != std::string_view::npos && allDigits(numbers.substr(0, dot)) &&
           allDigits(numbers.substr(dot + 1));
}

int removeStaleLevelTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!isLevelTemporaryName(name)) {
            continue;
        }
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        const bool old = now - info.st_mtime >= STALE_TEMPORARY_AGE.count();
        if ((old || !writerMayBeRunning(writerOf(name))) && ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace learners
