#include "devices/pulse/pulse_audio_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <span>
#include <thread>

#include "platform/translation.h"

namespace platform {

namespace {

constexpr auto CONNECT_TIMEOUT = std::chrono::seconds(1);
/// Where a sound after a pause goes: this far past where the server reads, which it may
/// already have passed by the time the sound arrives (the first milliseconds of every word
/// after a pause were lost when it went exactly there).
constexpr std::int64_t RESUME_MARGIN_BYTES = 256 * sizeof(float);
/// Written at least, over queued silence, where the server may have asked for nothing yet.
constexpr std::size_t SEEK_WRITE_BYTES = 256 * sizeof(float);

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

/// Waits, without the lock, until ready() or failed() holds or the timeout passes.
template <typename Ready, typename Failed>
bool waitFor(pa_threaded_mainloop* loop, Ready ready, Failed failed) {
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
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

PulseAudioOutput::PulseAudioOutput() {
    mixer_.setWakeListener(this);
}

Result<std::unique_ptr<PulseAudioOutput>> PulseAudioOutput::connect(const std::string& sinkName) {
    std::unique_ptr<PulseAudioOutput> output(new PulseAudioOutput());
    if (auto opened = output->open(sinkName); !opened) {
        return std::move(opened).failure();
    }
    return output;
}

std::string PulseAudioOutput::findSink(const std::string& called) {
    struct Search {
        const std::string& called;
        std::string found;
        bool done = false;
    } search{called, {}, false};
    const auto onSink = [](pa_context* /*context*/, const pa_sink_info* sink, int last, void* userdata) {
        auto& wanted = *static_cast<Search*>(userdata);
        if (last != 0) {
            wanted.done = true;
            return;
        }
        if (sink != nullptr && wanted.found.empty() &&
            (wanted.called == sink->name ||
             (sink->description != nullptr && wanted.called == sink->description))) {
            wanted.found = sink->name;
        }
    };
    pa_operation* listing = nullptr;
    {
        const LoopLock lock(loop_);
        listing = pa_context_get_sink_info_list(context_, onSink, &search);
    }
    if (listing == nullptr) {
        return {};
    }
    waitFor(
        loop_, [&] { return search.done; },
        [&] { return pa_operation_get_state(listing) == PA_OPERATION_CANCELLED; });
    const LoopLock lock(loop_);
    if (!search.done) {
        pa_operation_cancel(listing);
    }
    pa_operation_unref(listing);
    return search.done ? search.found : std::string();
}

Result<void> PulseAudioOutput::open(const std::string& sinkName) {
    loop_ = pa_threaded_mainloop_new();
    if (loop_ == nullptr) {
        return fail("no PulseAudio main loop");
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "RAVIK");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "ravik");
    // Speech for someone who cannot see the screen: never ducked for other sounds.
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "a11y");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "RAVIK", properties);
    pa_proplist_free(properties);
    if (context_ == nullptr || pa_threaded_mainloop_start(loop_) < 0) {
        return fail("no PulseAudio context");
    }
    {
        const LoopLock lock(loop_);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            return fail(pa_strerror(pa_context_errno(context_)));
        }
    }
    if (!waitFor(
            loop_, [&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
            [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); })) {
        return fail("no sound server answered");
    }
    std::string sink;
    if (!sinkName.empty()) {
        sink = findSink(sinkName);
        if (sink.empty()) {
            return fail("the sound server has no sink called " + sinkName);
        }
    }
    {
        const LoopLock lock(loop_);
        const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, AUDIO_SAMPLE_RATE, 1};
        stream_ = pa_stream_new(context_, "RAVIK", &sampleFormat, nullptr);
        if (stream_ == nullptr) {
            return fail(pa_strerror(pa_context_errno(context_)));
        }
        pa_stream_set_write_callback(stream_, &PulseAudioOutput::onWrite, this);
        pa_stream_set_state_callback(stream_, &PulseAudioOutput::onStreamState, this);
        constexpr auto BYTES = static_cast<std::uint32_t>(QUEUED_SAMPLES * sizeof(float));
        const pa_buffer_attr queue{.maxlength = static_cast<std::uint32_t>(-1),
                                   .tlength = BYTES,
                                   .prebuf = static_cast<std::uint32_t>(-1),
                                   .minreq = BYTES / 4,
                                   .fragsize = static_cast<std::uint32_t>(-1)};
        if (pa_stream_connect_playback(stream_, sink.empty() ? nullptr : sink.c_str(), &queue,
                                       PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
            return fail(pa_strerror(pa_context_errno(context_)));
        }
    }
    if (!waitFor(
            loop_, [&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
            [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); })) {
        return fail("the sound server gave no stream");
    }
    {
        const LoopLock lock(loop_);
        opened_ = true;
    }
    watchdog_ = std::thread([this] { watch(); });
    return {};
}

void PulseAudioOutput::watch() {
    using std::chrono::steady_clock;
    constexpr auto PING_EVERY = std::chrono::milliseconds(250);
    auto pingSent = steady_clock::now();
    while (!closing_.load() && !lost_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto now = steady_clock::now();
        bool stalled = false;
        {
            const LoopLock lock(loop_);
            if (!pinging_) {
                // The server answers a question about the stream's timing at once, playing or
                // resting; a stopped or hung one never does.
                if (now - pingSent >= PING_EVERY) {
                    if (pa_operation* ping =
                            pa_stream_update_timing_info(stream_, &PulseAudioOutput::onPong, this)) {
                        pa_operation_unref(ping);
                        pinging_ = true;
                        pingSent = now;
                    }
                }
            } else {
                stalled = now - pingSent > STALL_AFTER;
            }
        }
        if (stalled) {
            lose(trRavik("the sound server does not answer"));
        }
    }
}

void PulseAudioOutput::onPong(pa_stream* /*stream*/, int /*success*/, void* userdata) {
    static_cast<PulseAudioOutput*>(userdata)->pinging_ = false;
}

void PulseAudioOutput::MixerSource::mixInto(std::span<float> out) noexcept {
    std::array<float, 512> block{};
    while (!out.empty()) {
        const std::size_t n = std::min(out.size(), block.size());
        mixer_.mix(std::span<float>(block.data(), n));
        for (std::size_t i = 0; i < n; ++i) {
            out[i] += block[i];
        }
        out = out.subspan(n);
    }
}

PulseAudioOutput::~PulseAudioOutput() {
    closing_.store(true);
    if (watchdog_.joinable()) {
        watchdog_.join();
    }
    if (loop_ != nullptr) {
        pa_threaded_mainloop_stop(loop_);
    }
    // Neither the watchdog nor the loop can give the server up any more.
    if (fellBackTo_ != nullptr) {
        fellBackTo_->removeSource(toFallback_);
        fellBackTo_.reset();
    }
    nowhere_.stop();
    if (stream_ != nullptr) {
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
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

void PulseAudioOutput::onWrite(pa_stream* /*stream*/, std::size_t bytes, void* userdata) {
    auto* self = static_cast<PulseAudioOutput*>(userdata);
    if (self->lost_.load()) {
        // Given up on (it stalled): the mixer is pulled elsewhere now.
        return;
    }
    if (getenv("X_DEBUG")) {
        static auto last = std::chrono::steady_clock::now();
        auto now = std::chrono::steady_clock::now();
        fprintf(stderr, "req %zu after %lld us paused %d\n", bytes,
                (long long)std::chrono::duration_cast<std::chrono::microseconds>(now - last).count(),
                (int)self->paused_.load());
        last = now;
    }
    if (!self->paused_.load() && self->mixer_.idle()) {
        // Raised before the last look: a source given sound from here on sees it and writes
        // (waiting for this callback to end); one given sound before was seen here.
        self->paused_.store(true);
        if (!self->mixer_.wakeRequested()) {
            self->pauses_.fetch_add(1);
        } else {
            self->paused_.store(false);
        }
    }
    // Paused, requests are left unanswered: the stream runs dry but stays running, so the
    // server keeps the sound card open and asks for nothing more.
    if (!self->paused_.load()) {
        self->write(bytes, From::LastWrite);
    }
}

void PulseAudioOutput::write(std::size_t bytes, From from) {
    pa_seek_mode_t seek = from == From::ReadPosition ? PA_SEEK_RELATIVE_ON_READ : PA_SEEK_RELATIVE;
    while (bytes >= sizeof(float)) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream_, &data, &size) < 0 || data == nullptr) {
            return;
        }
        size -= size % sizeof(float);
        const std::span<float> out(static_cast<float*>(data), size / sizeof(float));
        mixer_.mix(out);
        const std::int64_t offset = seek == PA_SEEK_RELATIVE_ON_READ ? RESUME_MARGIN_BYTES : 0;
        pa_stream_write(stream_, data, size, nullptr, offset, seek);
        seek = PA_SEEK_RELATIVE;
        bytes -= size;
    }
}

void PulseAudioOutput::onStreamState(pa_stream* stream, void* userdata) {
    if (!PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) {
        static_cast<PulseAudioOutput*>(userdata)->lose(trRavik("the sound server went away"));
    }
}

void PulseAudioOutput::lose(const char* what) {
    // Under the main loop's lock (taken here unless this is the loop's own thread), so that a
    // request being answered has finished mixing before anything else pulls the mixer.
    const auto giveUp = [&] { return !opened_ || closing_.load() || lost_.exchange(true); };
    if (pa_threaded_mainloop_in_thread(loop_) != 0 ? giveUp() : [&] {
            const LoopLock lock(loop_);
            return giveUp();
        }()) {
        return;
    }
    std::unique_ptr<AudioOutput> fallback;
    if (fallback_) {
        // Given a second: a fallback that is the stalled server itself would never open. The
        // thread then closes what it opened late.
        struct Opening {
            std::mutex lock;
            std::condition_variable done;
            std::unique_ptr<AudioOutput> output;
            bool finished = false;
            bool abandoned = false;
        };
        auto opening = std::make_shared<Opening>();
        std::thread([opening, open = fallback_] {
            auto output = open();
            const std::lock_guard lock(opening->lock);
            opening->finished = true;
            if (!opening->abandoned) {
                opening->output = std::move(output);
            }
            opening->done.notify_all();
        }).detach();
        std::unique_lock lock(opening->lock);
        if (!opening->done.wait_for(lock, std::chrono::seconds(1), [&] { return opening->finished; })) {
            opening->abandoned = true;
        }
        fallback = std::move(opening->output);
    }
    if (fallback != nullptr && fallback->isOpen()) {
        std::fprintf(stderr, "ravik: %s; %s\n", what,
                     trRavik("the sound goes to the sound card through ALSA"));
        fellBackTo_ = std::move(fallback);
        fellBackTo_->addSource(toFallback_);
        fellBack_.store(true);
        settled_.store(true);
        return;
    }
    std::fprintf(stderr, "ravik: %s; %s\n", what, trRavik("no sound from now on"));
    nowhere_.start(mixer_);
    settled_.store(true);
}

void PulseAudioOutput::soundGiven() noexcept {
    if (lost_.load()) {
        return;
    }
    const LoopLock lock(loop_);
    if (paused_.exchange(false)) {
        // The server asked while paused and was not answered: what it asked for is written
        // now, the new sound at its head, all mixes being under the main loop's lock. The
        // stream has run dry, the server reading past everything written: the sound goes just
        // ahead of where it reads, not behind it (where old samples would be heard again).
        write(pa_stream_writable_size(stream_), From::ReadPosition);
    } else if (mixer_.trailingSilence() >= QUEUED_SAMPLES + RESUME_MARGIN_BYTES / sizeof(float)) {
        // Playing, with nothing but silence queued (a key pressed a moment after the last
        // sound): the sound goes just ahead of where the server reads, over the silence, not
        // after all 21 ms of it. The server then asks for the rest at once.
        write(std::max(pa_stream_writable_size(stream_), SEEK_WRITE_BYTES), From::ReadPosition);
    }
}

}  // namespace platform
