// ravik-speak takes ravik's --speech-rate and --speech-volume, so a teacher hears a text at the
// rate and volume chosen for a learner before the learner does.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/scratch_directory.h"

namespace {

using test_support::runProgram;

// Runs the built ravik-speak program and judges it by its exit status, its error text and the WAV
// file it writes. The first test renders one phrase with different options: the fixture's render
// runs the program and hands the file's bytes to soundOf, which reduces them to a length and a
// peak to compare with the run without options. The second test calls runProgram directly, since
// it needs no sound, just the status and the message.
const std::string SPEAK = std::string(RAVIK_BIN_DIR) + "/ravik-speak";
const std::vector<std::pair<std::string, std::string>> ENGLISH{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", ""}};

struct Sound {
    std::size_t samples = 0;
    int peak = 0;
};

/// The 16-bit mono samples after ravik-speak's 44-byte header.
std::optional<Sound> soundOf(const std::string& wav) {
    // The size is tested first because the subtraction below is unsigned: a 10-byte file would
    // wrap round to a huge sample count.
    if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0) {
        return std::nullopt;
    }
    Sound sound;
    sound.samples = (wav.size() - 44) / 2;
    for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
        // Low byte first. Without the unsigned casts a byte of FFh could become -1 and overwrite
        // the high byte in the OR. The bytes 00h 80h give 8000h, which is -32768.
        const auto value = static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i]) |
                                                     (static_cast<std::uint8_t>(wav[i + 1]) << 8));
        sound.peak = std::max(sound.peak, std::abs(static_cast<int>(value)));
    }
    return sound;
}

class SpeakVoiceOptions : public ::testing::Test {
  protected:
    std::optional<Sound> render(std::vector<std::string> options) {
        const std::string path = (directory.path() / "out.wav").string();
        options.insert(options.end(), {"--wav", path, "ホームポジション"});
        // Each render uses the same path, so a leftover file could pass for the sound of a run
        // that wrote none.
        std::filesystem::remove(path);
        const auto run = runProgram(SPEAK, options, ENGLISH);
        if (run.status != 0) {
            errors += run.err;
            return std::nullopt;
        }
        const auto bytes = directory.read("out.wav");
        return bytes ? soundOf(*bytes) : std::nullopt;
    }
    test_support::ScratchDirectory directory{"ravik-speak-options"};
    std::string errors;
};

TEST_F(SpeakVoiceOptions, TheRateAndVolumeChangeTheSoundAsTheyDoInRavik) {
    const auto normal = render({});
    if (!normal || normal->samples == 0) {
        GTEST_SKIP() << "the built-in voice cannot be loaded here (espeak-ng-data, mecab-ipadic-utf8): "
                     << errors;
    }
    const auto fast = render({"--speech-rate", "100"});
    const auto slow = render({"--speech-rate=-100"});
    const auto quiet = render({"--speech-volume", "50"});
    const auto unset = render({"--speech-rate", "default", "--speech-volume=default"});
    ASSERT_TRUE(fast && slow && quiet && unset) << errors;
    // Each step of 100 is a factor of two in words a minute; pauses and the silent tail stay.
    const double normalLength = static_cast<double>(normal->samples);
    // The parts that keep their length pull both ratios towards 1, hence 0.65 and 1.6 instead of
    // 0.5 and 2. With 2000 fixed samples in 10000, fast gives 6000 and slow 18000.
    EXPECT_LT(static_cast<double>(fast->samples), 0.65 * normalLength);
    EXPECT_GT(static_cast<double>(slow->samples), 1.6 * normalLength);
    EXPECT_NEAR(static_cast<double>(quiet->peak) / normal->peak, 0.5, 0.1);
    EXPECT_EQ(unset->samples, normal->samples);
    EXPECT_EQ(unset->peak, normal->peak);
}

TEST_F(SpeakVoiceOptions, AWrongValueIsAUsageErrorWordedAsRaviksOwn) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const std::vector<Case> cases{
        {{"--speech-rate", "300", "a"},
         "ravik-speak: --speech-rate: \"300\" is not a whole number from -100 to 100, or default "
         "(ravik-speak --help lists the options)\n"},
        {{"--speech-volume=loud", "a"},
         "ravik-speak: --speech-volume: \"loud\" is not a whole number from 0 to 100, or default "
         "(ravik-speak --help lists the options)\n"},
        {{"--speech-rate"},
         "ravik-speak: --speech-rate: the option needs a value (ravik-speak --help lists the options)\n"},
    };
    for (const auto& c : cases) {
        const auto run = runProgram(SPEAK, c.arguments, ENGLISH);
        EXPECT_EQ(run.status, 2) << c.arguments[0];
        // The whole text is compared, final newline included, so an extra line on standard error
        // fails too.
        EXPECT_EQ(run.err, c.error);
    }
}

}  // namespace
