#pragma once
// What every fuzz target shares: a private working directory (entered once, removed at exit),
// writing the input where the real loader looks for it, and checks that stop the run with a
// message naming the property that failed.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fuzz {

/// A property that must hold for every input; a failure aborts so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

/// Enters a fresh temporary directory the first time it is called and stays there; the
/// directory is removed when the process ends normally.
inline const std::filesystem::path& privateDirectory() {
    struct Directory {
        std::filesystem::path path;
        Directory() {
            // Memory-backed when there is one: the level store syncs every file it writes.
            std::error_code error;
            const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                                   ? "/dev/shm"
                                                   : std::filesystem::temp_directory_path();
            std::string pattern = (base / "ravik-fuzz-XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) {
                std::perror("mkdtemp");
                std::abort();
            }
            path = pattern;
            std::filesystem::current_path(path);
        }
        ~Directory() {
            std::error_code ignored;
            std::filesystem::current_path("/", ignored);
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Directory directory;
    return directory.path;
}

/// A path made absolute against the directory the target was started in.
inline std::string absolutePath(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return std::string(path);
    }
    std::error_code error;
    const std::string made = std::filesystem::absolute(std::filesystem::path(path), error).string();
    return error ? std::string(path) : made;
}

/// libFuzzer's arguments with every path made absolute (corpus folders and files, and the
/// values of the options that name files), so that they still name the same files after a
/// target has entered its private directory.
inline std::vector<std::string> absoluteArguments(int argc, char** argv) {
    static constexpr std::string_view PATH_OPTIONS[] = {
        "-artifact_prefix=", "-exact_artifact_path=", "-dict=",           "-merge_control_file=",
        "-features_dir=",    "-stop_file=",           "-data_flow_trace="};
    constexpr std::string_view SEED_INPUTS = "-seed_inputs=";
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        std::string rewritten(argument);
        if (i > 0 && !argument.starts_with("-")) {
            rewritten = absolutePath(argument);
        }
        for (const std::string_view option : PATH_OPTIONS) {
            if (argument.starts_with(option)) {
                rewritten = std::string(option) + absolutePath(argument.substr(option.size()));
            }
        }
        if (argument.starts_with(SEED_INPUTS)) {
            // A comma-separated list of files, or @FILE naming a file that lists them.
            std::string_view list = argument.substr(SEED_INPUTS.size());
            rewritten = std::string(SEED_INPUTS);
            if (list.starts_with("@")) {
                rewritten += "@" + absolutePath(list.substr(1));
                list = {};
            }
            for (bool first = true; !list.empty(); first = false) {
                const std::size_t comma = list.find(',');
                rewritten += (first ? "" : ",") + absolutePath(list.substr(0, comma));
                list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
            }
        }
        arguments.push_back(std::move(rewritten));
    }
    return arguments;
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Writes the bytes as a file in the private directory (which it enters first).
inline void writeFile(const std::string& name, std::string_view bytes) {
    privateDirectory();
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(out.good());
}

/// Whether every pixel holds one of the eight colour numbers, eight pixels at a time (a pixel
/// loop would cost more than the run it checks).
inline bool allColourNumbers(std::span<const std::uint8_t> pixels) {
    std::size_t i = 0;
    for (; i + 8 <= pixels.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, pixels.data() + i, sizeof word);
        if ((word & 0xF8F8F8F8F8F8F8F8u) != 0) {
            return false;
        }
    }
    for (; i < pixels.size(); ++i) {
        if (pixels[i] > 7) {
            return false;
        }
    }
    return true;
}

/// Takes bytes off the front of the input, one field after another; zero once used up.
class InputCursor {
  public:
    InputCursor(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}
    std::uint8_t byte() { return position_ < bytes_.size() ? bytes_[position_++] : 0; }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    bool empty() const { return position_ >= bytes_.size(); }
    std::string_view rest() const {
        return {reinterpret_cast<const char*>(bytes_.data()) + position_, bytes_.size() - position_};
    }
    /// The bytes up to the first occurrence of the separator (consumed), or all that is left.
    std::string_view until(std::string_view separator) {
        const std::string_view left = rest();
        const auto at = left.find(separator);
        const std::size_t taken = at == std::string_view::npos ? left.size() : at;
        position_ += at == std::string_view::npos ? taken : taken + separator.size();
        return left.substr(0, taken);
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

}  // namespace fuzz

/// Before the first input: every path argument made absolute (see absoluteArguments), so that a
/// relative corpus folder given on the command line is still found, and still written to, once
/// the target has changed into its private directory.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<std::string> arguments = fuzz::absoluteArguments(*argc, *argv);
    static std::vector<char*> pointers;
    for (auto& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    *argv = pointers.data();
    return 0;
}
