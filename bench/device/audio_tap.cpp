/*
 * Takes the sound a program writes to a FIFO and keeps it as float samples, with the time at which
 * each read arrived. A thread started by the constructor does the reading: readLoop takes data as
 * it comes, while cardLoop takes fixed blocks at a sound card's pace and counts those that come up
 * short. Both store through append, under the mutex that the queries also take. Positions are
 * sample indexes counted from the start of the tap, so a caller can note size() before an action
 * and pass it as from.
 */
#include "audio_tap.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace bench {

namespace {

std::size_t bytesPerSample(SampleFormat format) {
    return format == SampleFormat::Float32 ? 4 : 2;
}

}  // namespace

AudioTap::AudioTap(std::filesystem::path fifo, SampleFormat format, int rateHz)
    : AudioTap(std::move(fifo), format, rateHz, 0) {}

// A blockBytes of zero chooses readLoop; anything above it chooses cardLoop.
AudioTap::AudioTap(std::filesystem::path fifo, SampleFormat format, int rateHz, std::size_t blockBytes)
    : fifo_(std::move(fifo)), format_(format), rateHz_(rateHz), blockBytes_(blockBytes) {
    // mkfifo fails on a path that exists, so a leftover from an earlier run has to go first.
    std::filesystem::remove(fifo_);
    if (::mkfifo(fifo_.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the FIFO " + fifo_.string());
    }
    // The read end comes first: a non-blocking open for writing fails while nobody has the FIFO
    // open for reading.
    readFd_ = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    // Holding a write end here means the reader never sees end of file when the outside writer
    // closes, so poll goes on waiting instead of returning at once.
    keepOpenFd_ = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
    if (readFd_ < 0 || keepOpenFd_ < 0) {
        throw std::runtime_error("cannot open the FIFO " + fifo_.string());
    }
    if (blockBytes_ > 0) {
        // The smallest pipe the kernel allows (one page): the writer can run at most that far
        // ahead of the card, as a driver runs at most its buffer ahead of the hardware.
        ::fcntl(readFd_, F_SETPIPE_SZ, 4096);
        thread_ = std::thread([this] { cardLoop(); });
    } else {
        thread_ = std::thread([this] { readLoop(); });
    }
}

AudioTap::~AudioTap() {
    // Both loops look at this flag between waits of at most 50 ms or one card period. The
    // descriptors are closed after the join because the thread still reads from them until then.
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    ::close(keepOpenFd_);
    ::close(readFd_);
    // The overload with an error code does not throw for a file that cannot be removed, which a
    // destructor must not do.
    std::error_code ignored;
    std::filesystem::remove(fifo_, ignored);
}

void AudioTap::append(const unsigned char* bytes, std::size_t count, Clock::time_point at) {
    const std::lock_guard lock(mutex_);
    readSizes_.push_back(count);
    partial_.insert(partial_.end(), bytes, bytes + count);
    const std::size_t width = bytesPerSample(format_);
    // A read can end in the middle of a sample. Seven bytes of 16-bit sound give three samples,
    // and the odd byte stays in partial_ to join the next read.
    const std::size_t whole = partial_.size() / width * width;
    for (std::size_t i = 0; i < whole; i += width) {
        if (format_ == SampleFormat::Float32) {
            float sample = 0;
            std::memcpy(&sample, &partial_[i], 4);
            samples_.push_back(sample);
        } else {
            std::int16_t sample = 0;
            std::memcpy(&sample, &partial_[i], 2);
            // Scales to -1.0 up to just under 1.0, so that one AUDIBLE_LEVEL can serve both
            // formats.
            samples_.push_back(static_cast<float>(sample) / 32768.0f);
        }
    }
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(whole));
    // Stores the running total, so the chunk that holds a position is the first whose end lies
    // above it: after reads of 100 and 50 samples the ends are 100 and 150, and position 100
    // belongs to the second.
    chunks_.push_back({samples_.size(), at});
}

void AudioTap::readLoop() {
    std::vector<unsigned char> buffer(1 << 16);
    while (!stop_) {
        pollfd ready{readFd_, POLLIN, 0};
        if (::poll(&ready, 1, 50) <= 0) {
            continue;
        }
        const ssize_t n = ::read(readFd_, buffer.data(), buffer.size());
        // Taken before append, so waiting for the mutex and converting the samples do not delay
        // the recorded arrival.
        const auto at = Clock::now();
        if (n > 0) {
            append(buffer.data(), static_cast<std::size_t>(n), at);
        }
    }
}

void AudioTap::cardLoop() {
    // The card's clock must not itself be late: it runs ahead of everything else.
    sched_param priority{};
    priority.sched_priority = sched_get_priority_max(SCHED_FIFO);
    // Without the right to real-time scheduling the loop runs all the same, and the flag tells
    // which case it was.
    realTimeCard_ = pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority) == 0;

    std::vector<unsigned char> buffer(blockBytes_);
    pollfd ready{readFd_, POLLIN, 0};
    // The card's clock starts with the first data, so silence before the writer begins is not
    // counted as underruns.
    while (!stop_ && ::poll(&ready, 1, 50) <= 0) {
    }
    // The time one block lasts, with the rate counting single samples: 1920 bytes of 16-bit sound
    // are 960 samples, which is 20 ms at 48000 Hz.
    const auto period = std::chrono::nanoseconds(
        static_cast<long long>(1e9 * static_cast<double>(blockBytes_ / bytesPerSample(format_)) / rateHz_));
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    const auto periodNs = period.count();
    while (!stop_) {
        // A card that woke late would take the blocks it missed in a burst and leave the writer
        // no time for the next: such a period is the card's fault, not counted, and the card's
        // clock starts again from now.
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long lateNs = (now.tv_sec - next.tv_sec) * 1'000'000'000LL + (now.tv_nsec - next.tv_nsec);
        if (lateNs > periodNs / 4) {
            ++lateCardPeriods_;
            next = now;
        }
        std::size_t got = 0;
        // Reads do not block, so an empty pipe ends the loop early and leaves the block short.
        while (got < blockBytes_) {
            const ssize_t n = ::read(readFd_, buffer.data() + got, blockBytes_ - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        if (lateNs <= periodNs / 4) {
            ++periods_;
            if (got < blockBytes_) {
                ++underruns_;
            }
        }
        if (got > 0) {
            append(buffer.data(), got, Clock::now());
        }
        // Counted from the planned wake-up, not from the present time, so small delays do not add
        // up over many periods.
        next.tv_nsec += periodNs;
        // Nanoseconds must stay below one second for clock_nanosleep; a loop also handles periods
        // longer than that.
        while (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
}

std::size_t AudioTap::size() const {
    const std::lock_guard lock(mutex_);
    return samples_.size();
}

Clock::time_point AudioTap::arrival(std::size_t position) const {
    const std::lock_guard lock(mutex_);
    const auto chunk = std::upper_bound(chunks_.begin(), chunks_.end(), position,
                                        [](std::size_t p, const Chunk& c) { return p < c.end; });
    // The maximum time stands for a sample that has not arrived yet.
    return chunk == chunks_.end() ? Clock::time_point::max() : chunk->at;
}

std::optional<std::pair<std::size_t, Clock::time_point>> AudioTap::waitAudible(std::size_t from,
                                                                               Clock::duration limit) const {
    const auto end = Clock::now() + limit;
    std::size_t checked = from;
    // The first pass runs even with a limit of zero, so sound already stored is found. Later
    // passes go on from checked and do not look at old samples again.
    for (bool first = true; first || Clock::now() < end; first = false) {
        {
            const std::lock_guard lock(mutex_);
            for (; checked < samples_.size(); ++checked) {
                if (std::fabs(samples_[checked]) >= AUDIBLE_LEVEL) {
                    // Repeats the search of arrival(), which would lock the mutex a second time.
                    // It always finds a chunk, because the last end equals samples_.size().
                    const auto chunk =
                        std::upper_bound(chunks_.begin(), chunks_.end(), checked,
                                         [](std::size_t p, const Chunk& c) { return p < c.end; });
                    return std::make_pair(checked, chunk->at);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return std::nullopt;
}

bool AudioTap::waitSilence(std::size_t from, Clock::duration quiet, Clock::duration limit) const {
    const auto quietSamples =
        static_cast<std::size_t>(std::chrono::duration<double>(quiet).count() * rateHz_);
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        {
            const std::lock_guard lock(mutex_);
            // A writer that sends nothing between utterances (speech-dispatcher's) is silent
            // while nothing arrives.
            if (!chunks_.empty() && samples_.size() > from && Clock::now() - chunks_.back().at >= quiet) {
                return true;
            }
            // The whole quiet stretch must lie after from: 200 ms at 48000 Hz needs 9600 samples.
            // No sound has to come first, so a caller who wants the end of an utterance must see
            // it begin beforehand.
            if (samples_.size() >= from + quietSamples) {
                const auto last = samples_.end() - static_cast<std::ptrdiff_t>(quietSamples);
                if (std::none_of(last, samples_.end(),
                                 [](float s) { return std::fabs(s) >= AUDIBLE_LEVEL; })) {
                    return true;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The count is a total since the tap began, not a number of new samples. The mutex is held only
// inside size(), so the reading thread can append during the sleeps.
bool AudioTap::waitSize(std::size_t count, Clock::duration limit) const {
    const auto end = Clock::now() + limit;
    while (size() < count) {
        if (Clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Copies the half-open range under the lock, cut to what has arrived; a range that starts beyond
// that gives an empty list.
std::vector<float> AudioTap::samples(std::size_t from, std::size_t to) const {
    const std::lock_guard lock(mutex_);
    to = std::min(to, samples_.size());
    if (from >= to) {
        return {};
    }
    return {samples_.begin() + static_cast<std::ptrdiff_t>(from),
            samples_.begin() + static_cast<std::ptrdiff_t>(to)};
}

std::size_t AudioTap::typicalReadBytes() const {
    const std::lock_guard lock(mutex_);
    std::map<std::size_t, int> counts;
    for (const std::size_t size : readSizes_) {
        ++counts[size];
    }
    std::size_t best = 0;
    int bestCount = 0;
    for (const auto& [size, count] : counts) {
        // The map runs from small to large and the comparison is strict, so a tie goes to the
        // smaller size. With no reads at all the answer stays zero.
        if (count > bestCount) {
            best = size;
            bestCount = count;
        }
    }
    return best;
}

}  // namespace bench
