// The voice setting chooses the speech driver: none stays silent without loading anything,
// builtin never asks speech-dispatcher, speechd never falls back to the built-in voice.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "platform/audio/offline_audio_output.h"
#include "platform/speech/embedded_speech_driver.h"
#include "platform/speech/speech_service.h"

namespace {

using settings::Voice;

/// Points speech-dispatcher's clients at a socket nobody listens on, for the test's lifetime.
class NoSpeechDispatcher : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SPEECHD_ADDRESS", "unix_socket:/nonexistent/ravik-test-speechd.sock", 1);
    }
    void TearDown() override { ::unsetenv("SPEECHD_ADDRESS"); }
    platform::OfflineAudioOutput output;
};

template <typename Driver>
bool is(const std::unique_ptr<platform::SpeechService>& service) {
    return dynamic_cast<Driver*>(service.get()) != nullptr;
}

TEST_F(NoSpeechDispatcher, NoneIsSilent) {
    EXPECT_TRUE(is<platform::NoSpeechDriver>(platform::makeSpeechService(output, Voice::None)));
}

TEST_F(NoSpeechDispatcher, SpeechdWithoutADispatcherIsSilentAndSaysSo) {
    ::testing::internal::CaptureStderr();
    const auto service = platform::makeSpeechService(output, Voice::Speechd);
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(is<platform::NoSpeechDriver>(service));
    EXPECT_NE(told.find("speech-dispatcher is not running"), std::string::npos) << told;
}

TEST_F(NoSpeechDispatcher, BuiltinAndAutoSpeakWithTheBuiltInVoice) {
    for (const Voice voice : {Voice::Builtin, Voice::Auto}) {
        const auto service = platform::makeSpeechService(output, voice);
        if (is<platform::NoSpeechDriver>(service)) {
            GTEST_SKIP()
                << "the built-in voice cannot load here (MeCab's dictionary or espeak-ng's voice missing)";
        }
        EXPECT_TRUE(is<platform::EmbeddedSpeechDriver>(service));
    }
}

}  // namespace
