// A fuzz target's inputs run again and again in one process, outside libFuzzer: fails when the
// heap still held between two inputs grows from one round to the next, which is state one input
// leaves behind for the next (a cache or a list that only grows, process-wide state kept between
// runs). The first rounds may fill what is made once (tables loaded on first use); from then on
// each round must end holding exactly what the one before did. Also prints the RSS, which with
// AddressSanitizer's quarantine of freed memory grows up to the quarantine's size whatever the
// program holds.
//     TARGET_replay ROUNDS INPUT...      (an INPUT may be a folder of inputs)

#include <sanitizer/allocator_interface.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

/// Rounds that may still make what is made once.
constexpr int WARM_UP_ROUNDS = 2;

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS INPUT...\n", argv[0]);
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    std::vector<std::string> inputs;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path given = argv[i];
        if (std::filesystem::is_directory(given)) {
            for (const auto& entry : std::filesystem::directory_iterator(given)) {
                if (entry.is_regular_file()) {
                    inputs.push_back(fileBytes(entry.path()));
                }
            }
        } else if (std::filesystem::is_regular_file(given)) {
            inputs.push_back(fileBytes(given));
        }
    }
    if (inputs.empty() || rounds <= WARM_UP_ROUNDS) {
        std::fprintf(stderr, "%s: no inputs, or no more rounds than the %d of warming up\n", argv[0],
                     WARM_UP_ROUNDS);
        return 2;
    }
    std::size_t settled = 0;
    long runs = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (const std::string& input : inputs) {
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
            ++runs;
        }
        const std::size_t held = __sanitizer_get_current_allocated_bytes();
        std::printf("round %3d: %7ld runs, heap held %9zu bytes, RSS %7ld KiB\n", round, runs, held,
                    residentKiB());
        if (round == WARM_UP_ROUNDS) {
            settled = held;
        } else if (round > WARM_UP_ROUNDS && held != settled) {
            std::printf(
                "the heap held between inputs went from %zu to %zu bytes: state kept from one input "
                "to the next\n",
                settled, held);
            return 1;
        }
    }
    return 0;
}
