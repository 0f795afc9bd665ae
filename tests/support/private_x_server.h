#pragma once
// An X server of the test's own: Xvfb on a display number it chooses itself (-displayfd), so
// parallel runs never share one; stopped by its process id when the test ends.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace test_support {

/// Xvfb at 1920 × 1080 (or the size given, "WIDTHxHEIGHTx24"); its display stays empty when it
/// cannot be started.
class PrivateXServer {
  public:
    explicit PrivateXServer(std::string size = "1920x1080x24") {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        std::string fd = std::to_string(fds[1]);
        std::string program = "Xvfb";
        std::string displayFd = "-displayfd";
        std::string screen = "-screen";
        std::string zero = "0";
        std::string noListen = "-nolisten";
        std::string tcp = "tcp";
        char* argv[] = {program.data(), displayFd.data(), fd.data(),  screen.data(), zero.data(),
                        size.data(),    noListen.data(),  tcp.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, ::environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ > 0 && ::poll(&ready, 1, 10'000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
        }
    }
    ~PrivateXServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace test_support
