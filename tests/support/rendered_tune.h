#pragma once
// What the program's beeper sounds like: the real beeper device (the timeline beeper) playing
// into memory instead of a sound card, rendered until it has taken every tone.

#include <cstdint>
#include <functional>
#include <vector>

#include "devices/audio/offline_audio_output.h"
#include "devices/audio/timeline_beeper.h"
#include "sound/beep_base.h"

namespace test_support {

struct RenderedTune {
    std::vector<float> samples;
    /// What the beeper's timeline was given, in samples.
    std::uint64_t timelineSamples = 0;
};

/// Calls play with a player on the device (tempo 100), then renders blocks of blockSamples
/// until the device has played it all, and silentBlocksAfter blocks more.
inline RenderedTune renderTune(const std::function<void(beep_base&)>& play, std::size_t blockSamples = 512,
                               float volume = 1.0f, int silentBlocksAfter = 0) {
    platform::OfflineAudioOutput output(blockSamples);
    platform::TimelineBeeper device(output, output, volume);
    {
        beep_base player(device, 100);
        play(player);
    }
    while (device.timeline().renderedSamples() < device.timeline().appendedSamples()) {
        output.renderBlock();
    }
    for (int block = 0; block < silentBlocksAfter; ++block) {
        output.renderBlock();
    }
    const auto samples = output.samples();
    return {{samples.begin(), samples.end()}, device.timeline().appendedSamples()};
}

/// The same for what the program plays through the global beeper (playTune, an effect).
inline RenderedTune renderGlobalTune(const std::function<void()>& play, std::size_t blockSamples = 512) {
    return renderTune(
        [&](beep_base& player) {
            beeper = &player;
            play();
            beeper = nullptr;
        },
        blockSamples);
}

}  // namespace test_support
