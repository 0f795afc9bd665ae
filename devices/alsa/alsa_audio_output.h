#pragma once
// Sound straight to the sound card through ALSA, where no sound server runs: the system's
// "default" device (on a card of its own, ALSA's software mixer in front of the card), 48 kHz
// mono float, fed by a mixer of every attached source on an audio thread of its own.
//
// After a second of silence with nothing to come, the stream is stopped and the thread sleeps:
// an idle program costs nothing (fed silence, it wakes hundreds of times a second). The card
// itself goes on: behind ALSA's software mixer it never stops, and nothing is heard when one
// stream stops. A source given sound wakes the thread at once and the stream starts again with
// that sound at its head, so the first sound after a pause is not late. A card's own hardware
// device, with no software mixer in front of it, is fed silence instead: stopping the stream
// would stop the card.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devices/audio/audio_mixer.h"
#include "devices/audio/nowhere_playback.h"
#include "platform/audio_output.h"
#include "platform/file_descriptor.h"
#include "platform/result.h"

struct _snd_pcm;

namespace platform {

class AlsaAudioOutput final : public AudioOutput, private SoundListener {
  public:
    /// Samples the thread mixes at a time, waking once a block while sound plays: 5.3 ms, as
    /// for SDL's device.
    static constexpr std::size_t BLOCK_SAMPLES = 256;
    /// What is kept queued ahead of the card while sound plays: three blocks (16 ms), a margin
    /// a busy machine keeps, the thread not being a real-time one. A sound given while only
    /// silence is queued goes over it (below), so a key's name does not wait for the lead. The
    /// device's own buffer is larger (behind ALSA's software mixer at least 43 ms); kept full,
    /// every word would wait for all of it.
    static constexpr std::size_t LEAD_SAMPLES = 3 * BLOCK_SAMPLES;
    /// The most the lead grows to, a block for every time the thread was late and the card ran
    /// dry: 43 ms.
    static constexpr std::size_t MAX_LEAD_SAMPLES = 8 * BLOCK_SAMPLES;
    /// Sound given while only silence is queued goes this far ahead of where the card reads,
    /// over the silence: 5.3 ms, not the whole lead. A stream started again after a rest
    /// begins with as much silence.
    static constexpr std::size_t REWIND_MARGIN_SAMPLES = BLOCK_SAMPLES;
    /// The device buffer asked for: room for the largest lead.
    static constexpr std::size_t BUFFER_SAMPLES = 16 * BLOCK_SAMPLES;

    /// Opens the named ALSA device ("default" when empty); a failure with ALSA's reason (and its
    /// errno) when it cannot be opened for 48 kHz mono float (through ALSA's own conversions).
    /// leadSamples: what to keep queued from the start (tests on an emulated machine, whose
    /// clock moves in jumps of 4 ms, keep more).
    static Result<std::unique_ptr<AlsaAudioOutput>> open(const std::string& deviceName,
                                                         std::size_t leadSamples = LEAD_SAMPLES);
    ~AlsaAudioOutput() override;
    AlsaAudioOutput(const AlsaAudioOutput&) = delete;
    AlsaAudioOutput& operator=(const AlsaAudioOutput&) = delete;

    bool isOpen() const override { return true; }
    void addSource(AudioSource& source) override { mixer_.addSource(source); }
    void removeSource(AudioSource& source) override { mixer_.removeSource(source); }
    void keepAwake() noexcept override { mixer_.wake(); }

    /// The stream is stopped, idle.
    bool resting() const { return resting_.load(); }
    /// Whether the stream stops in silence (not on a card's own hardware device).
    bool restsWhenSilent() const { return restsWhenSilent_; }
    /// Times the stream has been stopped for silence since it opened.
    std::uint64_t rests() const { return rests_.load(); }
    /// Times the device ran dry while playing (the audio thread was late).
    std::uint64_t underruns() const { return underruns_.load(); }
    /// Blocks mixed and written since the stream opened.
    std::uint64_t blocksWritten() const { return blocksWritten_.load(); }

  private:
    AlsaAudioOutput() = default;
    Result<void> configure();
    void run();
    /// Mixes and writes blocks until the lead is queued; false once the device is gone.
    bool topUp();
    /// Recovers from a failed ALSA call; false when the device cannot go on.
    bool recover(long error);
    /// Stops the stream if the mixer is idle and no wake has come since it looked; true when
    /// stopped.
    bool rest();
    /// After a stop: sleeps until a wake (or closing), then prepares the stream to start again
    /// with the next block written. False once the device is gone.
    bool wakeUp();
    /// Sleeps for a block's time, or until a wake or closing comes.
    bool sleepABlock();
    /// Takes queued silence back, up to a margin, for the sound just given.
    void takeBackQueuedSilence();
    void lose();
    void soundGiven() noexcept override;

    AudioMixer mixer_;
    _snd_pcm* pcm_ = nullptr;
    static int newEventFd();
    FileDescriptor wakes_{newEventFd()};  ///< an eventfd: a wake while resting, and closing
    std::vector<float> block_ = std::vector<float>(BLOCK_SAMPLES);
    const std::vector<float> leadIn_ = std::vector<float>(REWIND_MARGIN_SAMPLES);  ///< silence
    std::size_t bufferSamples_ = BUFFER_SAMPLES;                                   // audio thread, once open
    std::size_t lead_ = LEAD_SAMPLES;                                              // audio thread
    bool restsWhenSilent_ = true;  // set once, before the thread starts
    std::atomic<bool> resting_{false};
    std::atomic<bool> onlySilenceQueued_{false};  ///< all that is queued is silence
    std::atomic<bool> closing_{false};
    std::atomic<std::uint64_t> rests_{0};
    std::atomic<std::uint64_t> underruns_{0};
    std::atomic<std::uint64_t> blocksWritten_{0};
    NowherePlayback nowhere_;  ///< pulls the mixer once the device is gone
    std::thread thread_;
};

}  // namespace platform
