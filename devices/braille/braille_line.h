#pragma once
// The braille line: the cells of everything said since the learner's last key, and the part of
// it the display shows. A key starts a new message, as it cuts the speech; what is said next is
// added to the message, one blank cell between utterances (two after one that ends a sentence);
// the display shows the message from its start and the panning keys move through it a window at
// a time. A window ends at the last blank cell that keeps a word whole, as screen readers wrap
// braille; only a word longer than the display is split, a display's width at a time.

#include <cstddef>

#include "reading/braille_cells.h"

namespace platform {

class BrailleLine {
  public:
    /// A message longer than this loses its oldest cells, so that a program that talks for a
    /// long time without a key keeps a bounded line.
    static constexpr std::size_t MAX_CELLS = 4000;

    /// The next utterance begins a new message.
    void startMessage() { newMessagePending_ = true; }
    void append(const reading::BrailleCells& utterance);
    /// Puts an utterance at the message's start, after its mark: what a reader looks for first
    /// (a challenge's verdict before its statistics).
    void lead(const reading::BrailleCells& utterance);
    /// Puts these cells before the message, one blank cell apart, and shows it from its start:
    /// the mark of the verdict on the key the message begins with. A later mark replaces it.
    void mark(const reading::BrailleCells& cells);

    /// Moves to the next window or back to the one before; false when it is already at that end.
    /// Back goes to exactly the start that forward came from: window starts are laid out from
    /// the message's start, so the same cells and width always give the same windows.
    bool panForward(std::size_t width);
    bool panBack(std::size_t width);
    void panToStart() { offset_ = 0; }
    void panToEnd(std::size_t width);

    /// The cells the display shows: exactly width cells, blank past the window's end.
    reading::BrailleCells window(std::size_t width) const;

    const reading::BrailleCells& message() const { return message_; }

  private:
    /// Where the window that starts here ends (one past its last cell).
    std::size_t windowEnd(std::size_t start, std::size_t width) const;
    /// Where the window after the one that starts here starts: past its end and the blanks
    /// that follow; the message's size when there is none.
    std::size_t nextStart(std::size_t start, std::size_t width) const;

    /// Drops what a message that a key ended still holds, before the new one gets cells.
    void startPendingMessage();
    /// The message from its mark and what was said.
    void rebuild();

    reading::BrailleCells mark_;
    /// The utterances, one blank cell apart.
    reading::BrailleCells said_;
    /// The mark, a blank, what was said: what the display shows windows of.
    reading::BrailleCells message_;
    std::size_t offset_ = 0;
    bool newMessagePending_ = true;
};

}  // namespace platform
