#pragma once
// Where the program's lines for whoever looks after the installation go: a device that lost its
// sound, a voice that cannot be had, a learner's progress that cannot be saved. main makes the
// one route and hands it to every device and to the application; nothing else writes them.

#include <string_view>

namespace platform {

class Diagnostics {
  public:
    virtual ~Diagnostics() = default;
    /// One line the user may read, already in their language, without the program's name and
    /// without a line end. Any thread may call it, an audio thread too: it returns at once,
    /// without waiting for the line to be written anywhere.
    virtual void report(std::string_view line) = 0;
};

}  // namespace platform
