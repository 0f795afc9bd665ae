/*
 * Starts a program as a child process in a given folder and samples its memory and CPU time from
 * /proc while it runs. The constructor spawns it and keeps only the process id, on which the
 * readings and the destructor depend. After a failed spawn that id is -1: the memory readings then
 * give -1, the CPU reading gives 0 and the destructor does nothing. The destructor ends the
 * program, so the object must outlive the measurement.
 */
#include "program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace bench {

ProgramRun::ProgramRun(const std::string& program, const std::filesystem::path& folder,
                       const std::vector<std::string>& environment) {
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        variables.emplace_back(*entry);  // later entries lose: the given ones come first
    }
    // The pointers are taken only once variables is complete, because its growth would move the
    // strings and leave them dangling.
    std::vector<char*> envp;
    for (auto& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // What it says on standard error is kept in the data folder, for looking into a failure.
    const std::string log = (folder / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ProgramRun::~ProgramRun() {
    // The test is needed: kill with -1 would signal every process this user may signal. The wait
    // after the kill reaps the child, so no zombie stays behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

double ProgramRun::residentMb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmRSS:")) {
            std::istringstream fields(line.substr(6));
            double kb = 0;
            fields >> kb;
            // The kernel gives kB: 51200 becomes 50.
            return kb / 1024.0;
        }
    }
    return -1;
}

double ProgramRun::privateDirtyMb() const {
    std::ifstream rollup("/proc/" + std::to_string(pid_) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.starts_with("Private_Dirty:")) {
            std::istringstream fields(line.substr(14));
            double kb = 0;
            fields >> kb;
            return kb / 1024.0;
        }
    }
    return -1;
}

double ProgramRun::cpuSeconds() const {
    // Per thread, in nanoseconds: finer than the clock ticks of /proc/PID/stat.
    double total = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double runNs = 0;
        // A thread may end between the listing and this read; it then adds nothing.
        if (schedstat >> runNs) {
            total += runNs / 1e9;
        }
    }
    return total;
}

}  // namespace bench
