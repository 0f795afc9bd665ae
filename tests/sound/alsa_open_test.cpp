// Opening an ALSA device that is not there: no card is needed for the failure, and its reason
// must reach whoever tells the user that there is no sound.

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "devices/alsa/alsa_audio_output.h"
#include "devices/alsa/quiet_alsa_errors.h"

namespace {

TEST(AlsaAudioOutput, ADeviceThatCannotBeOpenedGivesAlsaReasonAndErrno) {
    const platform::QuietAlsaErrors quiet;
    const auto opened = platform::AlsaAudioOutput::open("ravik_no_such_device");
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.failure().errorNumber, ENOENT);
    EXPECT_EQ(opened.failure().message, snd_strerror(-ENOENT));
}

}  // namespace
