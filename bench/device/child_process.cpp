/*
 * Spawns a program with posix_spawnp, its standard error discarded and its standard output either
 * piped to the parent or discarded too. A positive pid_ marks a child not yet reaped, which wait()
 * or the destructor then collects.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, bool captureOutput,
                           const std::vector<std::string>& extraEnvironment) {
    // Borrowed pointers: the strings need only outlive the spawn call.
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        envp.push_back(*entry);
    }
    for (const auto& entry : extraEnvironment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (captureOutput && pipe(pipeFds) == 0) {
        // Actions run in the child in this order; closing the write end before dup2 would leave
        // nothing to duplicate.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held this write end, reads from outputFd() would never reach end of file.
    if (pipeFds[1] >= 0) {
        close(pipeFds[1]);
        outputFd_ = pipeFds[0];
    }
}

ChildProcess::~ChildProcess() {
    if (outputFd_ >= 0) {
        close(outputFd_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

void ChildProcess::wait() {
    if (pid_ > 0) {
        waitpid(pid_, nullptr, 0);
        // Keeps the destructor from signalling a reaped id, which the system may have reused.
        pid_ = -1;
    }
}
