#pragma once
// The listening end of a FIFO that an audio driver writes into: a thread reads it as soon as
// anything arrives and keeps every sample with the time its read returned, on the same clock
// as the key presses. Optionally it plays the part of a sound card instead, taking one block
// per block period on an absolute clock and counting the periods in which the block was not
// there in time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

/// A sample is heard from this level on (of full scale).
constexpr float AUDIBLE_LEVEL = 0.01f;

enum class SampleFormat { Float32, Signed16 };

class AudioTap {
  public:
    /// Makes the FIFO (removed again on destruction) and starts reading it. The tap keeps a
    /// writing end of its own open, so a writer that closes and reopens (one utterance at a
    /// time) never ends the stream.
    AudioTap(std::filesystem::path fifo, SampleFormat format, int rateHz);
    /// As a sound card: blockBytes taken every block period (from the first block on).
    AudioTap(std::filesystem::path fifo, SampleFormat format, int rateHz, std::size_t blockBytes);
    ~AudioTap();
    AudioTap(const AudioTap&) = delete;
    AudioTap& operator=(const AudioTap&) = delete;

    const std::filesystem::path& path() const { return fifo_; }
    int rateHz() const { return rateHz_; }
    /// Samples received so far.
    std::size_t size() const;
    /// The first sample at or after position `from` that is audible, waiting up to `limit`
    /// for it: its position and the time its read returned.
    std::optional<std::pair<std::size_t, Clock::time_point>> waitAudible(std::size_t from,
                                                                         Clock::duration limit) const;
    /// Waits until the last `quiet` of received audio held no audible sample (and that much
    /// has been received after `from`), or nothing has arrived for `quiet`; false on timeout.
    bool waitSilence(std::size_t from, Clock::duration quiet, Clock::duration limit) const;
    /// Waits until at least `count` samples have arrived.
    bool waitSize(std::size_t count, Clock::duration limit) const;
    /// A copy of samples [from, to) and the arrival time of each.
    std::vector<float> samples(std::size_t from, std::size_t to) const;
    Clock::time_point arrival(std::size_t position) const;
    /// The most common number of bytes one read brought: the writer's block.
    std::size_t typicalReadBytes() const;

    long underruns() const { return underruns_.load(); }
    /// Periods counted: those in which the card itself was on time.
    long periods() const { return periods_.load(); }
    long lateCardPeriods() const { return lateCardPeriods_.load(); }
    bool realTimeCard() const { return realTimeCard_.load(); }

  private:
    void readLoop();
    void cardLoop();
    void append(const unsigned char* bytes, std::size_t count, Clock::time_point at);

    std::filesystem::path fifo_;
    SampleFormat format_;
    int rateHz_;
    std::size_t blockBytes_ = 0;
    int readFd_ = -1;
    int keepOpenFd_ = -1;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    std::vector<float> samples_;
    struct Chunk {
        std::size_t end;  // position after the chunk's last sample
        Clock::time_point at;
    };
    std::vector<Chunk> chunks_;
    std::vector<unsigned char> partial_;
    std::vector<std::size_t> readSizes_;
    std::atomic<long> underruns_{0};
    std::atomic<long> periods_{0};
    std::atomic<long> lateCardPeriods_{0};
    std::atomic<bool> realTimeCard_{false};
    std::thread thread_;
};

}  // namespace bench
