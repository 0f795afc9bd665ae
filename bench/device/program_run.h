#pragma once
// One run of the program under measurement: started directly (no shell) in a data folder with
// the variables given added to the benchmark's own environment, ended by its process id.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

class ProgramRun {
  public:
    ProgramRun(const std::string& program, const std::filesystem::path& folder,
               const std::vector<std::string>& environment);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    /// Resident memory now, in MB.
    double residentMb() const;
    /// The program's own memory now, in MB: Private_Dirty of /proc/PID/smaps_rollup (pages it
    /// wrote; not the clean pages of files it maps, such as a dictionary or a font).
    double privateDirtyMb() const;
    /// CPU time of all its threads so far, in seconds.
    double cpuSeconds() const;

  private:
    pid_t pid_ = -1;
};

}  // namespace bench
