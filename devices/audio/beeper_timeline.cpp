/*
 * Sound is counted in and out in samples: append adds each segment's length to appended_ on the
 * program thread, and mixInto adds what it used up to rendered_ on the audio thread. mixInto obeys
 * a pending silence request first, then cuts segments to fit the block, keeping the unfinished
 * rest in current_ and currentLeft_ for the next call.
 */
#include "devices/audio/beeper_timeline.h"

#include <algorithm>

namespace platform {

bool BeeperTimeline::append(BeeperSegment segment) {
    if (segment.samples == 0) {
        return true;
    }
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    const std::size_t next = (tail + 1) % CAPACITY;
    // One slot stays empty so that a full ring differs from an empty one: 64 slots hold 63
    // segments.
    if (next == head_.load(std::memory_order_acquire)) {
        return false;
    }
    ring_[tail] = segment;
    // Counted before the slot is published, so rendered_ cannot overtake appended_.
    appended_.store(appended_.load(std::memory_order_relaxed) + segment.samples, std::memory_order_release);
    tail_.store(next, std::memory_order_release);
    announceSound();
    return true;
}

bool BeeperTimeline::takeNextSegment() noexcept {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head == tail_.load(std::memory_order_acquire)) {
        return false;
    }
    // Copied out before head_ moves, because the slot may be overwritten from then on.
    current_ = ring_[head];
    currentLeft_ = current_.samples;
    head_.store((head + 1) % CAPACITY, std::memory_order_release);
    return true;
}

bool BeeperTimeline::nextSegmentIsTone() const noexcept {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    return head != tail_.load(std::memory_order_acquire) && ring_[head].pitchHz > 0.0;
}

void BeeperTimeline::dropEverything() noexcept {
    // Dropped samples count as rendered; otherwise a wait for rendered_ to reach appended_ would
    // not end.
    std::uint64_t dropped = currentLeft_;
    currentLeft_ = 0;
    while (takeNextSegment()) {
        dropped += currentLeft_;
        currentLeft_ = 0;
    }
    generator_.renderSilence();
    rendered_.fetch_add(dropped, std::memory_order_release);
}

void BeeperTimeline::mixInto(std::span<float> out) noexcept {
    blocksPulled_.fetch_add(1, std::memory_order_relaxed);
    const auto blockSamples = static_cast<std::uint32_t>(std::min<std::size_t>(out.size(), UINT32_MAX));
    if (blockSamples > largestBlock_.load(std::memory_order_relaxed)) {
        largestBlock_.store(blockSamples, std::memory_order_relaxed);
    }
    if (silenceRequested_.exchange(false, std::memory_order_acq_rel)) {
        dropEverything();
    }
    std::uint64_t renderedNow = 0;
    while (!out.empty()) {
        if (currentLeft_ == 0 && !takeNextSegment()) {
            // Run dry: silence until the program queues more. The next tone starts afresh.
            generator_.renderSilence();
            break;
        }
        // With 512 samples wanted and two segments of 480 queued, the passes take 480 and 32,
        // leaving 448 for the next block.
        const std::size_t count = std::min<std::size_t>(currentLeft_, out.size());
        const auto part = out.first(count);
        currentLeft_ -= static_cast<std::uint32_t>(count);
        if (current_.pitchHz > 0.0) {
            // The wave goes on past this part if the segment does, or another tone follows now.
            const bool continues = currentLeft_ > 0 || nextSegmentIsTone();
            generator_.renderTone(current_.pitchHz, part, continues);
        } else {
            generator_.renderSilence();
        }
        out = out.subspan(count);
        renderedNow += count;
    }
    rendered_.fetch_add(renderedNow, std::memory_order_release);
}

}  // namespace platform
