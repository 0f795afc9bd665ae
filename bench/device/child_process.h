#pragma once
// Programs the benchmark starts itself (espeak-ng, speech-dispatcher, spd-say): started
// directly with an argument vector, never through a shell, and ended by their own process id.

#include <sys/types.h>
#include <string>
#include <vector>

class ChildProcess {
  public:
    /// Starts the program found on PATH; with captureOutput its standard output is readable
    /// through outputFd(). extraEnvironment entries are NAME=value. running() is false when it
    /// could not be started.
    ChildProcess(const std::vector<std::string>& arguments, bool captureOutput,
                 const std::vector<std::string>& extraEnvironment = {});
    /// Ends the program if it still runs and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool running() const { return pid_ > 0; }
    int outputFd() const { return outputFd_; }
    /// Waits for the program to end on its own.
    void wait();

  private:
    pid_t pid_ = -1;
    int outputFd_ = -1;
};
