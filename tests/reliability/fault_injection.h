#pragma once
// Faults a test can inject into file writes: a tmpfs of its own (made full or read-only), and a
// child process to run a writer in (and kill).

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace fault_injection {

/// A tmpfs mounted over a fresh directory for as long as this lives; mounted() is false when
/// this process may not mount.
class TmpfsMount {
  public:
    explicit TmpfsMount(const std::string& options) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ravik-mount-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            error_ = std::strerror(errno);
            return;
        }
        path_ = pattern;
        if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            error_ = std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~TmpfsMount() {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    /// Remounts it read-only.
    bool makeReadOnly() {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                       nullptr) == 0;
    }

  private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string error_;
};

/// Runs body in a child process and returns its exit status (or 128 + signal).
template <typename Body>
int inChild(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace fault_injection
