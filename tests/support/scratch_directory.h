#pragma once
// A fresh temporary directory that is the current directory while the object lives: the
// program opens its data files by bare names, so each test gets a folder of its own. Removed
// afterwards, also when a test left it read-only.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace test_support {

/// Writes bytes exactly as given (no text-mode translation).
inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The file's bytes, or nothing when it cannot be opened.
inline std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The names of a folder's entries: what a writer left there, temporary files included.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

/// A file's permission bits (with set-id and sticky), or 0 when it cannot be looked at.
inline mode_t permissionBits(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class ScratchDirectory {
  public:
    explicit ScratchDirectory(std::string_view prefix = "ravik-test")
        : previous_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary directory";
            return;
        }
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        if (!path_.empty()) {
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

    void write(const std::string& name, std::string_view bytes) const { writeFile(path_ / name, bytes); }
    std::optional<std::string> read(const std::string& name) const { return readFile(path_ / name); }

    /// The folder the build puts the shipped data files into (RAVIK_DATA_DIR); empty when not set.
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

    /// Copies a shipped data file (built into RAVIK_DATA_DIR) here.
    void copyShipped(const std::string& name) const {
        const char* dataDir = std::getenv("RAVIK_DATA_DIR");
        ASSERT_NE(dataDir, nullptr) << "RAVIK_DATA_DIR is not set";
        std::filesystem::copy_file(std::filesystem::path(dataDir) / name, path_ / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace test_support
