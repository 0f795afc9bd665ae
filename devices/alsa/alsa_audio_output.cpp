#include "devices/alsa/alsa_audio_output.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "platform/translation.h"

namespace platform {

namespace {

/// How long a write waits for room before looking again: a device that has stopped taking
/// samples is noticed, never waited on for ever.
constexpr int POLL_TIMEOUT_MS = 500;

void takeWakes(int fd) {
    std::uint64_t count = 0;
    while (::read(fd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
    }
}

/// Whether the device is a card's own hardware device without ALSA's software mixer in front of
/// it (as "hw:…" and "plughw:…" are): stopping such a stream stops the card itself, and some
/// cards (USB headsets among them) take a while to start again or lose the first sound after a
/// start. ALSA says what a device is made of only in its description.
bool drivesCardDirectly(snd_pcm_t* pcm) {
    snd_output_t* text = nullptr;
    if (snd_output_buffer_open(&text) < 0) {
        return true;
    }
    snd_pcm_dump(pcm, text);
    char* description = nullptr;
    const std::size_t length = snd_output_buffer_string(text, &description);
    const std::string_view said(description, length);
    const bool direct = said.find("Hardware PCM") != std::string_view::npos &&
                        said.find("Direct Stream Mixing") == std::string_view::npos;
    snd_output_close(text);
    return direct;
}

}  // namespace

int AlsaAudioOutput::newEventFd() {
    return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

Result<std::unique_ptr<AlsaAudioOutput>> AlsaAudioOutput::open(const std::string& deviceName,
                                                               std::size_t leadSamples) {
    std::unique_ptr<AlsaAudioOutput> output(new AlsaAudioOutput());
    output->lead_ = std::clamp(leadSamples, BLOCK_SAMPLES, MAX_LEAD_SAMPLES);
    if (output->wakes_.get() < 0) {
        return fail("no eventfd", errno);
    }
    const std::string name = deviceName.empty() ? "default" : deviceName;
    if (const int error =
            snd_pcm_open(&output->pcm_, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
        error < 0) {
        output->pcm_ = nullptr;
        return fail(snd_strerror(error), -error);
    }
    if (auto configured = output->configure(); !configured) {
        return std::move(configured).failure();
    }
    output->restsWhenSilent_ = !drivesCardDirectly(output->pcm_);
    output->mixer_.setWakeListener(output.get());
    output->thread_ = std::thread([self = output.get()] { self->run(); });
    return output;
}

Result<void> AlsaAudioOutput::configure() {
    snd_pcm_hw_params_t* hardware = nullptr;
    snd_pcm_hw_params_alloca(&hardware);
    snd_pcm_uframes_t period = BLOCK_SAMPLES;
    snd_pcm_uframes_t buffer = BUFFER_SAMPLES;
    int error = snd_pcm_hw_params_any(pcm_, hardware);
    // ALSA converts format, channels and rate where the card wants others (the "default"
    // device does); a device that cannot is not used, and SDL, which converts itself, is.
    if (error >= 0) {
        error = snd_pcm_hw_params_set_access(pcm_, hardware, SND_PCM_ACCESS_RW_INTERLEAVED);
    }
    if (error >= 0) {
        error = snd_pcm_hw_params_set_format(pcm_, hardware, SND_PCM_FORMAT_FLOAT);
    }
    if (error >= 0) {
        error = snd_pcm_hw_params_set_channels(pcm_, hardware, 1);
    }
    if (error >= 0) {
        error = snd_pcm_hw_params_set_rate(pcm_, hardware, AUDIO_SAMPLE_RATE, 0);
    }
    if (error >= 0) {
        error = snd_pcm_hw_params_set_period_size_near(pcm_, hardware, &period, nullptr);
    }
    if (error >= 0) {
        error = snd_pcm_hw_params_set_buffer_size_near(pcm_, hardware, &buffer);
    }
    if (error >= 0) {
        error = snd_pcm_hw_params(pcm_, hardware);
    }
    if (error >= 0) {
        error = snd_pcm_hw_params_get_buffer_size(hardware, &buffer);
        bufferSamples_ = buffer;
        lead_ = std::min(lead_, bufferSamples_);
    }
    snd_pcm_sw_params_t* software = nullptr;
    snd_pcm_sw_params_alloca(&software);
    if (error >= 0) {
        error = snd_pcm_sw_params_current(pcm_, software);
    }
    // Playing once the lead is written, which takes a fraction of a millisecond: the sound that
    // wakes a stopped stream is heard at once, and the card does not run dry just after it
    // starts (it did, started with a single block, behind ALSA's software mixer).
    if (error >= 0) {
        error = snd_pcm_sw_params_set_start_threshold(pcm_, software, lead_);
    }
    if (error >= 0) {
        error = snd_pcm_sw_params(pcm_, software);
    }
    if (error < 0) {
        return fail(snd_strerror(error), -error);
    }
    return {};
}

AlsaAudioOutput::~AlsaAudioOutput() {
    closing_.store(true);
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t told = ::write(wakes_.get(), &one, sizeof one);
    if (thread_.joinable()) {
        thread_.join();
    }
    nowhere_.stop();
    if (pcm_ != nullptr) {
        snd_pcm_close(pcm_);
    }
}

void AlsaAudioOutput::run() {
    while (!closing_.load()) {
        const bool going = topUp() && (rest() ? wakeUp() : sleepABlock());
        if (!going) {
            lose();
            return;
        }
    }
}

void AlsaAudioOutput::takeBackQueuedSilence() {
    // Everything queued is silence (all that was mixed since the oldest of it was silent): it
    // is taken back to a margin ahead of where the card reads, and the sound just given goes
    // there, not after all of the lead.
    // Asked where the card reads now, so that no more than is still queued is taken back.
    if (snd_pcm_avail(pcm_) < 0) {
        return;
    }
    const snd_pcm_sframes_t queued = snd_pcm_rewindable(pcm_);
    const auto margin = static_cast<snd_pcm_sframes_t>(REWIND_MARGIN_SAMPLES);
    if (queued > margin && mixer_.trailingSilence() >= static_cast<std::size_t>(queued)) {
        snd_pcm_rewind(pcm_, static_cast<snd_pcm_uframes_t>(queued - margin));
    }
}

bool AlsaAudioOutput::topUp() {
    for (;;) {
        // Where the card reads now, not where it last told: behind ALSA's software mixer the
        // card reports only once a period of its own (21 ms), far too coarse for the lead.
        const snd_pcm_sframes_t room = snd_pcm_avail(pcm_);
        if (room < 0) {
            if (!recover(room)) {
                return false;
            }
            continue;
        }
        const auto queued =
            bufferSamples_ - std::min<std::size_t>(static_cast<std::size_t>(room), bufferSamples_);
        if (queued >= lead_ || static_cast<std::size_t>(room) < BLOCK_SAMPLES) {
            return true;
        }
        mixer_.mix(block_);
        std::size_t written = 0;
        while (written < block_.size()) {
            const snd_pcm_sframes_t done =
                snd_pcm_writei(pcm_, block_.data() + written, block_.size() - written);
            if (done == -EAGAIN) {
                snd_pcm_wait(pcm_, POLL_TIMEOUT_MS);
                continue;
            }
            if (done < 0) {
                if (!recover(done)) {
                    return false;
                }
                continue;
            }
            written += static_cast<std::size_t>(done);
        }
        blocksWritten_.fetch_add(1);
        onlySilenceQueued_.store(mixer_.trailingSilence() >= queued + BLOCK_SAMPLES);
    }
}

bool AlsaAudioOutput::recover(long error) {
    if (error == -EPIPE) {
        // The thread was late: from now on it keeps a block more queued, up to a limit.
        underruns_.fetch_add(1);
        lead_ = std::min({lead_ + BLOCK_SAMPLES, MAX_LEAD_SAMPLES, bufferSamples_});
        return snd_pcm_prepare(pcm_) >= 0;
    }
    if (error == -ESTRPIPE) {
        // The machine was suspended: the device resumes, or is prepared afresh.
        int resumed = 0;
        while ((resumed = snd_pcm_resume(pcm_)) == -EAGAIN && !closing_.load()) {
            ::poll(nullptr, 0, 10);
        }
        return resumed >= 0 || snd_pcm_prepare(pcm_) >= 0;
    }
    return false;
}

bool AlsaAudioOutput::rest() {
    if (!restsWhenSilent_ || !mixer_.idle()) {
        return false;
    }
    // Raised before the last look: a source given sound from here on sees it and wakes the
    // thread; one given sound before was seen here.
    resting_.store(true);
    if (mixer_.wakeRequested()) {
        resting_.store(false);
        return false;
    }
    // What is still queued is silence: dropped, not played out.
    snd_pcm_drop(pcm_);
    rests_.fetch_add(1);
    return true;
}

bool AlsaAudioOutput::wakeUp() {
    // A wake may already have come between the stream's stop and this sleep.
    pollfd wake{.fd = wakes_.get(), .events = POLLIN, .revents = 0};
    while (resting_.load() && !closing_.load()) {
        ::poll(&wake, 1, -1);
        takeWakes(wakes_.get());
    }
    if (closing_.load()) {
        return true;
    }
    if (snd_pcm_prepare(pcm_) < 0) {
        return false;
    }
    // The stream starts where the card reads at that moment (behind ALSA's software mixer, at
    // exactly that frame), and the card may have read past it before the first frames are
    // there: a block of silence goes first, so that what is lost of it is silence, not the
    // beginning of the word.
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm_, leadIn_.data(), leadIn_.size());
    return written >= 0 || recover(written);
}

bool AlsaAudioOutput::sleepABlock() {
    pollfd wake{.fd = wakes_.get(), .events = POLLIN, .revents = 0};
    constexpr long BLOCK_NS = static_cast<long>(BLOCK_SAMPLES) * 1'000'000'000L / AUDIO_SAMPLE_RATE;
    const timespec block{.tv_sec = 0, .tv_nsec = BLOCK_NS};
    if (::ppoll(&wake, 1, &block, nullptr) > 0) {
        takeWakes(wakes_.get());
        takeBackQueuedSilence();
    }
    return true;
}

void AlsaAudioOutput::lose() {
    if (closing_.load()) {
        return;
    }
    std::fprintf(stderr, "ravik: %s\n", trRavik("the sound device went away; no sound from now on"));
    nowhere_.start(mixer_);
}

void AlsaAudioOutput::soundGiven() noexcept {
    // The thread is woken when it rests, and when it may put the sound over queued silence.
    if (resting_.exchange(false) || onlySilenceQueued_.exchange(false)) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t told = ::write(wakes_.get(), &one, sizeof one);
    }
}

}  // namespace platform
