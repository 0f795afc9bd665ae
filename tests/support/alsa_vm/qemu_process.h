#pragma once
// The QEMU process of one run of the tests' virtual machine: started so that it cannot outlive
// the test, waited for until a limit, and killed then.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace test_support::vm::detail {

/// Starts QEMU, which is sent SIGKILL when this thread ends (PR_SET_PDEATHSIG), so that a test
/// killed by ctest's timeout or interrupted leaves no machine running. It stays in the caller's
/// process group, so an interrupt from the terminal reaches it too.
inline pid_t startQemu(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) {
            ::_exit(127);
        }
        const int null = ::open("/dev/null", O_RDONLY);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(null, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

/// Waits for QEMU until the limit, then kills it; a machine that has written its status but does
/// not power off is given a few seconds more. False when it had to be killed before the status.
inline bool awaitQemu(pid_t pid, std::chrono::steady_clock::time_point deadline,
                      const std::filesystem::path& statusFile) {
    using clock = std::chrono::steady_clock;
    std::error_code ignored;
    for (;;) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            return true;
        }
        if (std::filesystem::exists(statusFile, ignored) &&
            deadline > clock::now() + std::chrono::seconds(5)) {
            deadline = clock::now() + std::chrono::seconds(5);
        }
        if (clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return std::filesystem::exists(statusFile, ignored);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace test_support::vm::detail
