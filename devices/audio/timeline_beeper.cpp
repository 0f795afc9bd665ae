#include "devices/audio/timeline_beeper.h"

#include "devices/audio/beeper_pitch.h"

namespace platform {

namespace {

constexpr std::uint32_t SAMPLES_PER_MS = AUDIO_SAMPLE_RATE / 1000;
/// The program thread looks at the device's progress this often while it waits.
constexpr std::chrono::microseconds WAIT_SLICE{1000};
/// Time for the program thread to wake and queue the next segment before the device needs it.
constexpr std::uint64_t WAKE_MARGIN_SAMPLES = 2 * SAMPLES_PER_MS;
/// Until the device has asked for its first block, assume a generous block size, so that a
/// tune started at once still has its next segments queued when the first block is taken.
constexpr std::uint32_t UNKNOWN_BLOCK_SAMPLES = 4096;
/// A device that has taken nothing for this long past a segment's end has stopped; from then
/// on waits take wall time and nothing is queued, until it has caught up again.
constexpr std::chrono::milliseconds STALL_ALLOWANCE{500};
/// The longest a tone waits for speech before it: longer than the longest text at the slowest
/// rate, so that only speech that never reports its end is given up on.
constexpr std::chrono::seconds LONGEST_SPEECH_WAIT{60};

}  // namespace

TimelineBeeper::TimelineBeeper(EventPump& events, AudioOutput& output, float volume)
    : events_(events), output_(output), timeline_(volume) {
    if (output_.isOpen()) {
        output_.addSource(timeline_);
        attached_ = true;
    }
}

TimelineBeeper::~TimelineBeeper() {
    if (attached_) {
        output_.removeSource(timeline_);
    }
}

void TimelineBeeper::toneOn(std::uint16_t frequencyHz) {
    pitchHz_ = beeperPitchHz(frequencyHz);
}

void TimelineBeeper::toneOff() {
    pitchHz_ = 0.0;
}

std::uint64_t TimelineBeeper::leadSamples() const {
    const std::uint32_t block = timeline_.largestBlockSamples();
    return (block == 0 ? UNKNOWN_BLOCK_SAMPLES : block) + WAKE_MARGIN_SAMPLES;
}

void TimelineBeeper::delayMs(std::uint16_t milliseconds) {
    if (milliseconds == 0) {
        return;
    }
    if (pitchHz_ != 0.0) {
        waitForSpeech();
    }
    const std::chrono::milliseconds duration{milliseconds};
    if (stalled_ && timeline_.renderedSamples() == timeline_.appendedSamples()) {
        stalled_ = false;  // the device has caught up with everything: it plays again
    }
    if (!isPlaying()) {
        events_.waitFor(duration);
        return;
    }
    const BeeperSegment segment{pitchHz_, std::uint32_t{milliseconds} * SAMPLES_PER_MS};
    const auto deadline = std::chrono::steady_clock::now() + duration + STALL_ALLOWANCE;
    try {
        waitForSpace(segment, deadline);
        if (!stalled_) {
            waitUntilTaken(timeline_.appendedSamples(), deadline);
        }
    } catch (...) {
        timeline_.silence();
        throw;
    }
}

void TimelineBeeper::waitForSpace(BeeperSegment segment, std::chrono::steady_clock::time_point deadline) {
    while (!timeline_.append(segment)) {
        if (std::chrono::steady_clock::now() > deadline) {
            markStalled();
            return;
        }
        events_.waitFor(WAIT_SLICE);
    }
}

void TimelineBeeper::waitUntilTaken(std::uint64_t endSample, std::chrono::steady_clock::time_point deadline) {
    // The device's block size is known once it has asked for a block, so it is read each time.
    while (endSample > timeline_.renderedSamples() + leadSamples()) {
        if (std::chrono::steady_clock::now() > deadline) {
            markStalled();
            return;
        }
        events_.waitFor(WAIT_SLICE);
    }
}

void TimelineBeeper::waitForSpeech() {
    if (!speechHeard_) {
        return;
    }
    // A key pressed meanwhile cuts the speech (the key buffer's listener), which ends the wait.
    // Speech into a device that has stopped taking samples is never heard: such a wait ends
    // once the device has taken nothing for the stall allowance.
    const auto start = std::chrono::steady_clock::now();
    auto lastPull = start;
    std::uint64_t pulls = timeline_.blocksPulled();
    while (!speechHeard_()) {
        // The device's progress is watched: it must not pause meanwhile (speech through a
        // server of its own leaves this device silent).
        output_.keepAwake();
        const auto now = std::chrono::steady_clock::now();
        if (attached_ && timeline_.blocksPulled() != pulls) {
            pulls = timeline_.blocksPulled();
            lastPull = now;
        }
        if (now - start > LONGEST_SPEECH_WAIT || (attached_ && now - lastPull > STALL_ALLOWANCE)) {
            return;
        }
        events_.waitFor(WAIT_SLICE);
    }
}

void TimelineBeeper::markStalled() {
    stalled_ = true;
    timeline_.silence();
}

}  // namespace platform
