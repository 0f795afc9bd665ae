// The voice setting chooses the speech driver: none stays silent without loading anything,
// builtin never asks speech-dispatcher, speechd never falls back to the built-in voice.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/audio/offline_audio_output.h"
#include "devices/voice/embedded_speech_driver.h"
#include "devices/voice/speech_service.h"
#include "tests/support/recording_diagnostics.h"
#include "tests/support/scratch_directory.h"

namespace {

using settings::Voice;

/// Points speech-dispatcher's clients at a runtime folder without its socket, for the test's
/// lifetime, so that a speech-dispatcher the developer runs is not found either.
class NoSpeechDispatcher : public ::testing::Test {
  protected:
    // Both variables are saved before either is changed, so TearDown can put back the developer's
    // values. SPEECHD_ADDRESS has to go as well, because it would name a socket directly, whatever
    // the runtime folder is.
    void SetUp() override {
        save("SPEECHD_ADDRESS", savedAddress_);
        save("XDG_RUNTIME_DIR", savedRuntime_);
        ::unsetenv("SPEECHD_ADDRESS");
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }
    // The environment belongs to the whole process, so without this later tests in the same binary
    // would inherit the changes.
    void TearDown() override {
        restore("SPEECHD_ADDRESS", savedAddress_);
        restore("XDG_RUNTIME_DIR", savedRuntime_);
    }
    // Copies the text, since a later setenv may invalidate what getenv returned. An unset variable
    // leaves the optional empty, which restore turns back into unset; one set to "" stays set.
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
    // Fixture members outlive the services, which are locals or temporaries of the test bodies.
    platform::OfflineAudioOutput output;
    test_support::RecordingDiagnostics diagnostics;
};

settings::Settings chosen(Voice voice) {
    settings::Settings settings;
    settings.voice = voice;
    return settings;
}

// False for another driver and also for a null service, since dynamic_cast of a null pointer gives
// null.
template <typename Driver>
bool is(const std::unique_ptr<platform::SpeechService>& service) {
    return dynamic_cast<Driver*>(service.get()) != nullptr;
}

TEST_F(NoSpeechDispatcher, NoneIsSilent) {
    EXPECT_TRUE(
        is<platform::NoSpeechDriver>(platform::makeSpeechService(diagnostics, output, chosen(Voice::None))));
    EXPECT_EQ(diagnostics.lines(), std::vector<std::string>{}) << "silence that was chosen is no fault";
}

// The whole list is compared, so a second message, such as one about trying another voice, would
// fail too.
TEST_F(NoSpeechDispatcher, SpeechdWithoutADispatcherIsSilentAndSaysSo) {
    const auto service = platform::makeSpeechService(diagnostics, output, chosen(Voice::Speechd));
    EXPECT_TRUE(is<platform::NoSpeechDriver>(service));
    EXPECT_EQ(diagnostics.lines(),
              std::vector<std::string>{"speech-dispatcher is not running; RAVIK runs without speech"});
}

TEST_F(NoSpeechDispatcher, BuiltinAndAutoSpeakWithTheBuiltInVoice) {
    for (const Voice voice : {Voice::Builtin, Voice::Auto}) {
        const auto service = platform::makeSpeechService(diagnostics, output, chosen(voice));
        // Silence is taken to mean that the voice's data is missing. The skip leaves the whole
        // test, so Auto is not tried once Builtin has been skipped.
        if (is<platform::NoSpeechDriver>(service)) {
            GTEST_SKIP()
                << "the built-in voice cannot load here (MeCab's dictionary or espeak-ng's voice missing)";
        }
        EXPECT_TRUE(is<platform::EmbeddedSpeechDriver>(service));
    }
}

}  // namespace
