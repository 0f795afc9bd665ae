#pragma once
// A fresh directory that is the current directory while the object lives, with the shipped data
// files copied in from RAVIK_DATA_DIR.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class ScratchDirectory {
  public:
    explicit ScratchDirectory(const std::filesystem::path& base = std::filesystem::temp_directory_path())
        : previous_(std::filesystem::current_path()) {
        std::string pattern = (base / "ravik-reliability-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed in " + base.string());
        }
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    /// The folder the build puts the shipped data files into; empty when not set.
    static std::filesystem::path dataDirectory() {
        const char* dir = std::getenv("RAVIK_DATA_DIR");
        return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path();
    }

    /// Copies every shipped key-name and question file here; the number of files copied.
    int copyShippedData() const {
        int copied = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dataDirectory())) {
            const std::string name = entry.path().filename().string();
            if (name == "ravik.dat" || (name.starts_with("RAVIK") && name.ends_with(".MON"))) {
                std::filesystem::copy_file(entry.path(), path_ / name);
                ++copied;
            }
        }
        return copied;
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
