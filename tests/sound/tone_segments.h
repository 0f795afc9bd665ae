#pragma once
// The tones in a recording of 16-bit samples: each stretch of sound (samples louder than a
// threshold, with no quiet gap longer than a few milliseconds in it), measured for where it is,
// how long, how loud and at what frequency. A tone cut short, one with a hole in it, or an old
// buffer played once more all show as a wrong length or a wrong count of stretches.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace sound_test {

struct ToneSegment {
    std::size_t start = 0;   ///< the first loud sample
    std::size_t length = 0;  ///< up to the last loud sample
    double rms = 0;
    double frequency = 0;  ///< from the rising zero crossings
};

inline std::vector<ToneSegment> toneSegments(std::span<const std::int16_t> samples, double rate,
                                             int threshold = 1000, std::size_t longestGap = 240) {
    std::vector<ToneSegment> segments;
    std::size_t i = 0;
    while (i < samples.size()) {
        if (std::abs(samples[i]) < threshold) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        std::size_t last = i;
        for (; i < samples.size() && i - last <= longestGap; ++i) {
            if (std::abs(samples[i]) >= threshold) {
                last = i;
            }
        }
        ToneSegment segment{start, last + 1 - start, 0, 0};
        double energy = 0;
        std::size_t firstRise = 0;
        std::size_t lastRise = 0;
        std::size_t rises = 0;
        for (std::size_t j = start; j <= last; ++j) {
            energy += static_cast<double>(samples[j]) * samples[j];
            if (j > start && samples[j - 1] < 0 && samples[j] >= 0) {
                firstRise = rises == 0 ? j : firstRise;
                lastRise = j;
                ++rises;
            }
        }
        segment.rms = std::sqrt(energy / static_cast<double>(segment.length));
        if (rises >= 2) {
            segment.frequency =
                static_cast<double>(rises - 1) * rate / static_cast<double>(lastRise - firstRise);
        }
        segments.push_back(segment);
        i = last + 1;
    }
    return segments;
}

}  // namespace sound_test
