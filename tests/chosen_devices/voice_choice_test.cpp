// The voice setting chooses the speech driver: none stays silent without loading anything,
// builtin never asks speech-dispatcher, speechd never falls back to the built-in voice.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "devices/audio/offline_audio_output.h"
#include "devices/voice/embedded_speech_driver.h"
#include "devices/voice/speech_service.h"
#include "tests/support/scratch_directory.h"

namespace {

using settings::Voice;

/// Points speech-dispatcher's clients at a runtime folder without its socket, for the test's
/// lifetime, so that a speech-dispatcher the developer runs is not found either.
class NoSpeechDispatcher : public ::testing::Test {
  protected:
    void SetUp() override {
        save("SPEECHD_ADDRESS", savedAddress_);
        save("XDG_RUNTIME_DIR", savedRuntime_);
        ::unsetenv("SPEECHD_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }
    void TearDown() override {
        restore("SPEECHD_ADDRESS", savedAddress_);
        restore("XDG_RUNTIME_DIR", savedRuntime_);
    }
    static void save(const char* name, std::optional<std::string>& value) {
        if (const char* set = std::getenv(name)) {
            value = set;
        }
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    test_support::ScratchDirectory runtime_{"ravik-runtime"};
    std::optional<std::string> savedAddress_;
    std::optional<std::string> savedRuntime_;
    platform::OfflineAudioOutput output;
};

settings::Settings chosen(Voice voice) {
    settings::Settings settings;
    settings.voice = voice;
    return settings;
}

template <typename Driver>
bool is(const std::unique_ptr<platform::SpeechService>& service) {
    return dynamic_cast<Driver*>(service.get()) != nullptr;
}

TEST_F(NoSpeechDispatcher, NoneIsSilent) {
    EXPECT_TRUE(is<platform::NoSpeechDriver>(platform::makeSpeechService(output, chosen(Voice::None))));
}

TEST_F(NoSpeechDispatcher, SpeechdWithoutADispatcherIsSilentAndSaysSo) {
    ::testing::internal::CaptureStderr();
    const auto service = platform::makeSpeechService(output, chosen(Voice::Speechd));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(is<platform::NoSpeechDriver>(service));
    EXPECT_NE(told.find("speech-dispatcher is not running"), std::string::npos) << told;
}

TEST_F(NoSpeechDispatcher, BuiltinAndAutoSpeakWithTheBuiltInVoice) {
    for (const Voice voice : {Voice::Builtin, Voice::Auto}) {
        const auto service = platform::makeSpeechService(output, chosen(voice));
        if (is<platform::NoSpeechDriver>(service)) {
            GTEST_SKIP()
                << "the built-in voice cannot load here (MeCab's dictionary or espeak-ng's voice missing)";
        }
        EXPECT_TRUE(is<platform::EmbeddedSpeechDriver>(service));
    }
}

}  // namespace
