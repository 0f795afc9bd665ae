// Opening an ALSA device that is not there: no card is needed for the failure, and its reason
// must reach whoever tells the user that there is no sound.

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "devices/alsa/alsa_audio_output.h"
#include "devices/alsa/quiet_alsa_errors.h"
#include "tests/support/recording_diagnostics.h"

namespace {

TEST(AlsaAudioOutput, ADeviceThatCannotBeOpenedGivesAlsaReasonAndErrno) {
    const platform::QuietAlsaErrors quiet;
    test_support::RecordingDiagnostics diagnostics;
    const auto opened = platform::AlsaAudioOutput::open(diagnostics, "ravik_no_such_device");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.failure().errorNumber, ENOENT);
    EXPECT_EQ(opened.failure().message, snd_strerror(-ENOENT));
    // The reason is the caller's to tell, not the device's.
    EXPECT_EQ(diagnostics.lines(), std::vector<std::string>{});
}

}  // namespace
