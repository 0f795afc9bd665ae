#pragma once
// The braille line: the cells of everything said since the learner's last key, and the part of
// it the display shows. A key starts a new message, as it cuts the speech; what is said next is
// added to the message, one blank cell between utterances; the display shows the message from
// its start and the panning keys move through it a display's width at a time.

#include <cstddef>

#include "platform/braille/braille_cells.h"

namespace platform {

class BrailleLine {
  public:
    /// A message longer than this loses its oldest cells, so that a program that talks for a
    /// long time without a key keeps a bounded line.
    static constexpr std::size_t MAX_CELLS = 4000;

    /// The next utterance begins a new message.
    void startMessage() { newMessagePending_ = true; }
    void append(const BrailleCells& utterance);

    /// Moves the window one display width on or back; false when it is already at that end.
    bool panForward(std::size_t width);
    bool panBack(std::size_t width);
    void panToStart() { offset_ = 0; }
    void panToEnd(std::size_t width);

    /// The cells the display shows: exactly width cells, blank past the message's end.
    BrailleCells window(std::size_t width) const;

    const BrailleCells& message() const { return message_; }

  private:
    BrailleCells message_;
    std::size_t offset_ = 0;
    bool newMessagePending_ = true;
};

}  // namespace platform
