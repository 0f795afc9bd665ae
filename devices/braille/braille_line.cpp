#include "devices/braille/braille_line.h"

#include <algorithm>

namespace platform {

namespace {

/// The cells of 。 (dots 2 5 6), ? (2 6) and ! (2 3 5).
bool endsSentence(std::uint8_t cell) {
    return cell == reading::cellOfDots("256") || cell == reading::cellOfDots("26") ||
           cell == reading::cellOfDots("235");
}

}  // namespace

void BrailleLine::startPendingMessage() {
    if (newMessagePending_) {
        mark_.clear();
        said_.clear();
        message_.clear();
        offset_ = 0;
        newMessagePending_ = false;
    }
}

void BrailleLine::rebuild() {
    message_ = mark_;
    if (!mark_.empty() && !said_.empty()) {
        message_.push_back(0);
    }
    message_.insert(message_.end(), said_.begin(), said_.end());
}

void BrailleLine::mark(const reading::BrailleCells& cells) {
    startPendingMessage();
    mark_ = cells;
    rebuild();
    offset_ = 0;
}

void BrailleLine::append(const reading::BrailleCells& utterance) {
    startPendingMessage();
    if (utterance.empty()) {
        return;
    }
    if (!said_.empty()) {
        said_.push_back(0);
        // After a sentence's end (。 ? !) Japanese braille leaves two blanks, as inside a text.
        if (endsSentence(said_[said_.size() - 2])) {
            said_.push_back(0);
        }
    }
    said_.insert(said_.end(), utterance.begin(), utterance.end());
    // The mark is a word or two: it always stays.
    const std::size_t keep =
        mark_.empty() ? MAX_CELLS : MAX_CELLS - std::min(mark_.size() + 1, MAX_CELLS / 2);
    if (said_.size() > keep) {
        const std::size_t dropped = said_.size() - keep;
        said_.erase(said_.begin(), said_.begin() + static_cast<std::ptrdiff_t>(dropped));
        offset_ = offset_ > dropped ? offset_ - dropped : 0;
    }
    rebuild();
}

void BrailleLine::lead(const reading::BrailleCells& utterance) {
    startPendingMessage();
    if (utterance.empty()) {
        return;
    }
    reading::BrailleCells said = utterance;
    if (!said_.empty()) {
        said.push_back(0);
    }
    said.insert(said.end(), said_.begin(), said_.end());
    said_ = std::move(said);
    if (said_.size() > MAX_CELLS) {
        said_.resize(MAX_CELLS);
    }
    rebuild();
    offset_ = 0;
}

std::size_t BrailleLine::windowEnd(std::size_t start, std::size_t width) const {
    const std::size_t limit = start + width;
    if (limit >= message_.size() || message_[limit] == 0) {
        return std::min(limit, message_.size());  // the message or a word ends with the window
    }
    // The cell after the window is inside a word: end before that word, unless it alone fills
    // the window.
    for (std::size_t end = limit; end > start + 1; --end) {
        if (message_[end - 1] == 0) {
            return end - 1;
        }
    }
    return limit;
}

std::size_t BrailleLine::nextStart(std::size_t start, std::size_t width) const {
    std::size_t next = windowEnd(start, width);
    while (next < message_.size() && message_[next] == 0) {
        ++next;
    }
    return next;
}

bool BrailleLine::panForward(std::size_t width) {
    if (width == 0) {
        return false;
    }
    const std::size_t next = nextStart(offset_, width);
    if (next >= message_.size()) {
        return false;
    }
    offset_ = next;
    return true;
}

bool BrailleLine::panBack(std::size_t width) {
    if (offset_ == 0 || width == 0) {
        return false;
    }
    // The last window start before this one; where the width changed since this window was
    // reached, the one whose window holds the cell before it.
    std::size_t previous = 0;
    for (std::size_t start = 0; start < offset_;) {
        previous = start;
        start = nextStart(start, width);
    }
    offset_ = previous;
    return true;
}

void BrailleLine::panToEnd(std::size_t width) {
    offset_ = 0;
    if (width == 0) {
        return;
    }
    for (std::size_t next = nextStart(0, width); next < message_.size(); next = nextStart(next, width)) {
        offset_ = next;
    }
}

reading::BrailleCells BrailleLine::window(std::size_t width) const {
    reading::BrailleCells cells(width, 0);
    const std::size_t start = std::min(offset_, message_.size());
    const std::size_t end = windowEnd(start, width);
    std::copy(message_.begin() + static_cast<std::ptrdiff_t>(start),
              message_.begin() + static_cast<std::ptrdiff_t>(end), cells.begin());
    return cells;
}

}  // namespace platform
