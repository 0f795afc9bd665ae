/*
 * Keeps the message as one run of cells plus an offset where the shown window starts. Appending
 * and panning both adjust that offset, and window() copies cells from it.
 */
#include "platform/braille/braille_line.h"

#include <algorithm>

namespace platform {

void BrailleLine::append(const BrailleCells& utterance) {
    // The old message stays readable until this moment. Even an empty utterance clears it, as this
    // runs before the empty check.
    if (newMessagePending_) {
        message_.clear();
        offset_ = 0;
        newMessagePending_ = false;
    }
    if (utterance.empty()) {
        return;
    }
    if (!message_.empty()) {
        message_.push_back(0);
    }
    message_.insert(message_.end(), utterance.begin(), utterance.end());
    if (message_.size() > MAX_CELLS) {
        const std::size_t dropped = message_.size() - MAX_CELLS;
        message_.erase(message_.begin(), message_.begin() + static_cast<std::ptrdiff_t>(dropped));
        // The window stays on the same text: with 21 cells dropped, offset 3960 becomes 3939.
        offset_ = offset_ > dropped ? offset_ - dropped : 0;
    }
}

bool BrailleLine::panForward(std::size_t width) {
    if (width == 0 || offset_ + width >= message_.size()) {
        return false;
    }
    offset_ += width;
    return true;
}

bool BrailleLine::panBack(std::size_t width) {
    if (offset_ == 0) {
        return false;
    }
    offset_ = offset_ > width ? offset_ - width : 0;
    return true;
}

void BrailleLine::panToEnd(std::size_t width) {
    if (width == 0 || message_.size() <= width) {
        offset_ = 0;
        return;
    }
    // Minus one keeps a full last window: 80 cells at width 40 give 40, not a blank 80.
    offset_ = (message_.size() - 1) / width * width;
}

BrailleCells BrailleLine::window(std::size_t width) const {
    BrailleCells cells(width, 0);
    const std::size_t start = std::min(offset_, message_.size());
    const std::size_t count = std::min(width, message_.size() - start);
    std::copy_n(message_.begin() + static_cast<std::ptrdiff_t>(start), count, cells.begin());
    return cells;
}

}  // namespace platform
