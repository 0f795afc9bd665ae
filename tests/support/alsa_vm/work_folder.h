#pragma once
// The folder of one run of the tests' virtual machine: its initramfs, console log and the
// results folder it shares with the machine.

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

namespace test_support::vm {

/// The run's own folder under the temporary directory, removed with the object. A run that was
/// killed cannot remove its folder; the next run removes every such folder whose process is gone.
class WorkFolder {
  public:
    WorkFolder() {
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        removeAbandoned(temporary);
        std::string pattern = (temporary / "ravik-vm-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            std::ofstream(path_ / "owner") << ::getpid() << "\n";
        }
    }
    ~WorkFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ignored);
        }
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    static void removeAbandoned(const std::filesystem::path& temporary) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(temporary, error)) {
            if (!entry.path().filename().string().starts_with("ravik-vm-")) {
                continue;
            }
            std::ifstream owner(entry.path() / "owner");
            pid_t pid = 0;
            if (owner >> pid && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) {
                std::filesystem::remove_all(entry.path(), error);
            }
        }
    }

    std::filesystem::path path_;
};

}  // namespace test_support::vm
