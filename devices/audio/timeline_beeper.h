#pragma once
// The beeper of the real machine: toneOn and toneOff set the pitch of what follows, delayMs
// queues exactly that many milliseconds of it on the beeper's timeline and waits, keeping the
// window alive, until the audio device has taken it. Without an audio device the same waits
// take the same wall time and nothing sounds.

#include <chrono>
#include <cstdint>
#include <functional>

#include "devices/audio/beeper_timeline.h"
#include "platform/audio_output.h"
#include "platform/beeper_device.h"
#include "platform/event_pump.h"

namespace platform {

class TimelineBeeper final : public BeeperDevice {
  public:
    /// Attaches the beeper's timeline to output when output is open; output and events must
    /// outlive the beeper, which detaches itself on destruction.
    /// volume: 0 to 1 of the beeper's full level.
    TimelineBeeper(EventPump& events, AudioOutput& output, float volume = 1.0f);
    ~TimelineBeeper() override;
    TimelineBeeper(const TimelineBeeper&) = delete;
    TimelineBeeper& operator=(const TimelineBeeper&) = delete;

    void toneOn(std::uint16_t frequencyHz) override;
    void toneOff() override;
    /// Queues milliseconds × 48 samples of the current pitch (or silence) and returns once the
    /// device has taken all of them but its next block's worth: the following segment is then
    /// queued in time and consecutive tones join without a gap. PowerOff from the event pump
    /// passes through, leaving the beeper silent.
    void delayMs(std::uint16_t milliseconds) override;

    /// Tones and speech share one ordering: from now on a tone first waits, keeping the window
    /// alive, until allHeard says the speech queued before it has been heard or cut by a key.
    void followSpeech(std::function<bool()> allHeard) { speechHeard_ = std::move(allHeard); }

    /// True while sound goes to a device; false without one, or after it stopped taking samples.
    bool isPlaying() const { return attached_ && !stalled_; }
    BeeperTimeline& timeline() { return timeline_; }

  private:
    /// How many queued samples may remain unplayed when delayMs returns.
    std::uint64_t leadSamples() const;
    void waitForSpace(BeeperSegment segment, std::chrono::steady_clock::time_point deadline);
    void waitUntilTaken(std::uint64_t endSample, std::chrono::steady_clock::time_point deadline);
    void markStalled();
    void waitForSpeech();

    EventPump& events_;
    AudioOutput& output_;
    BeeperTimeline timeline_;
    double pitchHz_ = 0.0;
    bool attached_ = false;
    bool stalled_ = false;
    std::function<bool()> speechHeard_;
};

}  // namespace platform
