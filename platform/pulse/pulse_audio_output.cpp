/*
 * Plays the mixer's sound on a PulseAudio stream that libpulse serves from a thread of its own.
 * connect() makes the object, and open() brings up main loop, context and stream in that order,
 * since each needs the one before. From then on the server's requests for data reach onWrite(),
 * which pulls samples from the mixer and corks the stream when the mixer is idle. soundGiven()
 * uncorks it from another thread; paused_ and the main loop's lock keep the two in step.
 */
#include "platform/pulse/pulse_audio_output.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <span>
#include <thread>

namespace platform {

namespace {

constexpr auto CONNECT_TIMEOUT = std::chrono::seconds(1);

/// Holds the threaded mainloop's lock for a scope; never taken on the mainloop's own thread.
class LoopLock {
  public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

  private:
    pa_threaded_mainloop* loop_;
};

// Dropping the reference does not cancel the operation, it only means nobody waits for its result.
// The pointer is null when the request could not be made.
void forget(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

/// Waits, without the lock, until ready() or failed() holds or the timeout passes.
template <typename Ready, typename Failed>
bool waitFor(pa_threaded_mainloop* loop, Ready ready, Failed failed) {
    // Each call gets its own deadline, so open(), which waits twice, can take about two seconds
    // before it gives up.
    const auto deadline = std::chrono::steady_clock::now() + CONNECT_TIMEOUT;
    for (;;) {
        {
            const LoopLock lock(loop);
            if (ready()) {
                return true;
            }
            if (failed()) {
                return false;
            }
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // The lock is released by now: the main loop's thread needs it to handle the server's
        // answers, and without them the state would not change.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

PulseAudioOutput::PulseAudioOutput() {
    mixer_.setWakeListener(this);
}

std::unique_ptr<PulseAudioOutput> PulseAudioOutput::connect(std::string& whyNot) {
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput());
    // A failed open() leaves whatever it had made in place; destroying the object on return
    // releases it.
    if (!output->open(whyNot)) {
        return nullptr;
    }
    return output;
}

bool PulseAudioOutput::open(std::string& whyNot) {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        whyNot = "no PulseAudio main loop";
        return false;
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "RAVIK");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "ravik");
    // Speech for someone who cannot see the screen: never ducked for other sounds.
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "a11y");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "RAVIK", properties);
    pa_proplist_free(properties);
    // Once the loop's thread runs, every call on the context or the stream from this thread needs
    // the lock.
    if (context_ == nullptr || pa_threaded_mainloop_start(loop_) < 0) {
        whyNot = "no PulseAudio context";
        return false;
    }
    {
        const LoopLock lock(loop_);
        // With NOAUTOSPAWN no server is started just for this connection; where none runs, the
        // attempt fails.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            whyNot = pa_strerror(pa_context_errno(context_));
            return false;
        }
    }
    const auto contextIs = [this](pa_context_state_t state) { return pa_context_get_state(context_) == state; };
    if (!waitFor(
            loop_, [&] { return contextIs(PA_CONTEXT_READY); },
            [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); })) {
        whyNot = "no sound server answered";
        return false;
    }
    {
        const LoopLock lock(loop_);
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, AUDIO_SAMPLE_RATE, 1};
        stream_ = pa_stream_new(context_, "RAVIK", &spec, nullptr);
        if (stream_ == nullptr) {
            whyNot = pa_strerror(pa_context_errno(context_));
            return false;
        }
        pa_stream_set_write_callback(stream_, &PulseAudioOutput::onWrite, this);
        constexpr auto BYTES = static_cast<std::uint32_t>(QUEUED_SAMPLES * sizeof(float));
        // A field of -1 leaves the choice to the server. tlength is the amount kept queued, and a
        // minreq of a quarter of it makes the server ask for data in pieces of at least that size.
        const pa_buffer_attr queue{.maxlength = static_cast<std::uint32_t>(-1),
                                   .tlength = BYTES,
                                   .prebuf = static_cast<std::uint32_t>(-1),
                                   .minreq = BYTES / 4,
                                   .fragsize = static_cast<std::uint32_t>(-1)};
        // ADJUST_LATENCY has the server tune its device's latency too, so that the whole delay
        // comes near tlength and not just this stream's share.
        if (pa_stream_connect_playback(stream_, nullptr, &queue, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
            whyNot = pa_strerror(pa_context_errno(context_));
            return false;
        }
    }
    if (!waitFor(
            loop_, [&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
            [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); })) {
        whyNot = "the sound server gave no stream";
        return false;
    }
    return true;
}

PulseAudioOutput::~PulseAudioOutput() {
    // The loop is stopped first and without the lock, as stopping waits for its thread to end.
    // After that no callback can run, so stream and context are released without locking. The null
    // tests cover an open() that ended early.
    if (loop_ != nullptr) {
        pa_threaded_mainloop_stop(loop_);
    }
    if (stream_ != nullptr) {
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_ != nullptr) {
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    if (loop_ != nullptr) {
        pa_threaded_mainloop_free(loop_);
    }
}

// Runs on the main loop's thread, which already holds the lock, so no LoopLock is taken here.
void PulseAudioOutput::onWrite(pa_stream* stream, std::size_t bytes, void* userdata) {
    auto* self = static_cast<PulseAudioOutput*>(userdata);
    while (bytes >= sizeof(float)) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || data == nullptr) {
            return;
        }
        // Only whole samples are mixed: a block of 1002 bytes becomes 1000 bytes, or 250 floats.
        size -= size % sizeof(float);
        const std::span<float> out(static_cast<float*>(data), size / sizeof(float));
        self->mixer_.mix(out);
        pa_stream_write(stream, data, size, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= size;
    }
    if (!self->paused_.load() && self->mixer_.idle()) {
        // Raised before the last look: a source given sound from here on sees it and resumes
        // the stream (waiting for this callback to end); one given sound before was seen here.
        self->paused_.store(true);
        if (self->mixer_.wakeRequested()) {
            self->paused_.store(false);
            return;
        }
        // A corked stream asks for no more data, so this callback rests until soundGiven() uncorks
        // it.
        self->pauses_.fetch_add(1);
        forget(pa_stream_cork(stream, 1, nullptr, nullptr));
    }
}

void PulseAudioOutput::soundGiven() noexcept {
    // While the stream runs, giving sound costs one atomic read and never waits for the lock.
    if (!paused_.load()) {
        return;
    }
    const LoopLock lock(loop_);
    // Tested again under the lock, since onWrite() may have taken the pause back meanwhile. The
    // exchange lets just one of several callers resume the stream.
    if (paused_.exchange(false)) {
        // What is queued is the silence before the pause: dropped, so the new sound plays now.
        forget(pa_stream_flush(stream_, nullptr, nullptr));
        forget(pa_stream_cork(stream_, 0, nullptr, nullptr));
    }
}

}  // namespace platform
