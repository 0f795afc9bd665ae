#pragma once
// Sound through the desktop's sound server (PulseAudio, or PipeWire's PulseAudio service) on a
// stream of RAVIK's own, 48 kHz mono float, pulled by the server from a mixer of every
// attached source. After a second of silence with nothing to come, the server's requests are
// left unanswered: the stream runs dry, an idle program costs nothing (a stream fed silence
// wakes the program hundreds of times a second), and the stream stays running, so the server
// keeps the sound card open (a paused stream would let it close the card after a few seconds,
// and reopening it would delay the next word). A source given sound is written at once into
// the dry stream, so the first sound after a pause is not late.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "devices/audio/audio_mixer.h"
#include "devices/audio/nowhere_playback.h"
#include "platform/audio_output.h"
#include "platform/result.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace platform {

class PulseAudioOutput final : public AudioOutput, private SoundListener {
  public:
    /// What the server keeps queued: 21 ms, a margin a loaded machine keeps; the server asks
    /// for a quarter of it at a time.
    static constexpr std::size_t QUEUED_SAMPLES = 1024;

    /// Connects to the user's sound server (PULSE_SERVER, or the session's) and plays on its
    /// default sink, or on the sink named (by its name or its description, as the desktop's
    /// sound settings show it); a failure when none answers within a second or it has no such
    /// sink. Never starts a server.
    static Result<std::unique_ptr<PulseAudioOutput>> connect(const std::string& sinkName = {});
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    bool isOpen() const override { return true; }
    void addSource(AudioSource& source) override { mixer_.addSource(source); }
    void removeSource(AudioSource& source) override { mixer_.removeSource(source); }
    void keepAwake() noexcept override { mixer_.wake(); }

    /// Where the sound goes when the server stops answering or goes away (the sound card
    /// through ALSA); null or closed: nowhere. Opened then, on a thread of its own, and given
    /// up after a second (an ALSA default that is itself the stalled server would never open).
    using Fallback = std::function<std::unique_ptr<AudioOutput>()>;
    void setFallback(Fallback fallback) { fallback_ = std::move(fallback); }

    /// A server that has not answered a question about the stream for this long is stalled (a
    /// server stopped, or hung), playing or resting: the sound goes to the fallback.
    static constexpr std::chrono::milliseconds STALL_AFTER{1000};
    /// The server stopped answering, or went away.
    bool lost() const { return lost_.load(); }
    /// The sound goes to the fallback output now.
    bool fellBack() const { return fellBack_.load(); }
    /// A lost server's sound has gone where it goes from now on (the fallback, or nowhere), and
    /// that has been told.
    bool settled() const { return settled_.load(); }

    /// The stream is paused, idle.
    bool paused() const { return paused_.load(); }
    /// Times the stream has been paused since it opened.
    std::uint64_t pauses() const { return pauses_.load(); }

  private:
    PulseAudioOutput();
    Result<void> open(const std::string& sinkName);
    /// The server's name for the sink called that (by name or description); empty when none is.
    std::string findSink(const std::string& called);
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    /// The server went away: one line on stderr, and from then on the mixer is pulled at the
    /// pace of a sound card into nowhere, so that speech and tones go on as heard (as SDL
    /// does with a device that is gone).
    void lose(const char* what);
    /// Asks the server about the stream a few times a second; one that has not answered
    /// within STALL_AFTER is given up.
    void watch();
    static void onPong(pa_stream* stream, int success, void* self);
    /// Mixes and writes that much, after what was written or (a stream run dry) where the
    /// server reads now; under the main loop's lock.
    enum class From { LastWrite, ReadPosition };
    void write(std::size_t bytes, From from);
    void soundGiven() noexcept override;

    AudioMixer mixer_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::atomic<bool> paused_{false};
    bool opened_ = false;  // under the main loop's lock
    std::atomic<bool> lost_{false};
    std::atomic<bool> closing_{false};
    NowherePlayback nowhere_;  ///< pulls the mixer once the server is gone
    std::atomic<std::uint64_t> pauses_{0};
    bool pinging_ = false;  // under the main loop's lock
    Fallback fallback_;
    /// Pulls this output's mixer into the fallback output.
    class MixerSource final : public AudioSource {
      public:
        explicit MixerSource(AudioMixer& mixer) : mixer_(mixer) {}
        void mixInto(std::span<float> out) noexcept override;
        bool holdsSound() const noexcept override { return true; }

      private:
        AudioMixer& mixer_;
    };
    MixerSource toFallback_{mixer_};
    std::unique_ptr<AudioOutput> fellBackTo_;
    std::atomic<bool> fellBack_{false};
    std::atomic<bool> settled_{false};
    std::thread watchdog_;
};

}  // namespace platform
