#pragma once
// What SDL's disk audio driver wrote: the raw samples of the device format the tests open
// (32-bit float, mono, 48 kHz).

#include <filesystem>
#include <fstream>
#include <vector>

namespace test_support {

inline std::vector<float> readFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<float> samples;
    float sample = 0.0f;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    return samples;
}

}  // namespace test_support
