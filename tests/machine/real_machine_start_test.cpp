// The real machine as the program builds it, with SDL's dummy video driver and its disk audio
// driver writing into a file: the speech driver is made while the window opens, and is ready
// the moment the machine is, so the title spoken first is heard whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "devices/voice/espeak_kana_voice.h"
#include "platform/sjis.h"
#include "programs/ravik/real_machine.h"
#include "tests/support/raw_audio.h"

namespace {

using test_support::readFloats;

TEST(RealMachine, TheSpeechEngineIsReadyWhenTheTitleIsSpoken) {
    if (platform::EspeakKanaVoice::create() == nullptr) {
        GTEST_SKIP() << "espeak-ng's Japanese voice or the MeCab dictionary is missing here";
    }
    const auto file =
        std::filesystem::temp_directory_path() / ("ravik-machine-test-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    // No speech server: the embedded engine is chosen.
    setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/ravik-test-speechd.sock", 1);
    std::size_t audible = 0;
    {
        auto opened = RealMachine::open();
        if (!opened) {
            GTEST_SKIP() << "the machine cannot be built here: " << opened.failure().message;
        }
        const std::unique_ptr<RealMachine> hardware = std::move(opened).value();
        ASSERT_TRUE(hardware->audio.isOpen()) << hardware->sound.failure;
        platform::Machine machine = hardware->machine();
        ASSERT_TRUE(machine.speech.detect());
        // At once, as the program speaks its title first.
        machine.speech.speak(platform::utf8ToSjis("タイトル").value());
        const auto start = std::chrono::steady_clock::now();
        while (audible == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            for (const float sample : readFloats(file)) {
                audible += std::fabs(sample) >= 0.01f ? 1 : 0;
            }
        }
    }
    std::filesystem::remove(file);
    EXPECT_GT(audible, 0u) << "the first words were lost: the speech driver was not ready";
}

}  // namespace
