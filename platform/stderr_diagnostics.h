#pragma once
// The diagnostics route of the installed programs: each line goes to standard error as
// "ravik: LINE\n" in one write, so that lines reported at once from several threads (the program,
// the speech worker, the audio threads) never run into each other.
//
// Reporting only queues the line under a lock held for a push; a thread of its own writes the
// queue out. A thread that reports (an audio callback) therefore never waits for standard error,
// which may be a pipe nobody reads or a terminal that is stopped.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/diagnostics.h"

namespace platform {

class StderrDiagnostics final : public Diagnostics {
  public:
    /// Lines waiting beyond this many are dropped: a reader that never reads must not make the
    /// program's memory grow without end. A run reports a handful; a burst of thousands while
    /// the reader keeps up is still written whole.
    static constexpr std::size_t MAX_WAITING_LINES = 4096;
    /// How long a reader that does not read may hold up the end: then the rest is dropped.
    static constexpr std::chrono::seconds GIVE_UP_AFTER_STOP{2};

    /// descriptor: where the lines go, standard error but in a test. It must stay open while
    /// this object lives.
    explicit StderrDiagnostics(int descriptor = 2);
    /// Writes out every line reported before, then stops the writing thread; a reader that reads
    /// nothing for GIVE_UP_AFTER_STOP loses what is left rather than keep the program from ending.
    ~StderrDiagnostics() override;
    StderrDiagnostics(const StderrDiagnostics&) = delete;
    StderrDiagnostics& operator=(const StderrDiagnostics&) = delete;

    void report(std::string_view line) override;

  private:
    static constexpr int POLL_STEP_MS = 100;

    void writeLines();
    /// Whether the descriptor takes a line now; false once the program is ending and the reader
    /// has not read for GIVE_UP_AFTER_STOP.
    bool waitUntilWritable();

    const int descriptor_;
    std::mutex mutex_;
    std::condition_variable waiting_;
    std::deque<std::string> lines_;
    bool stopping_ = false;
    std::chrono::steady_clock::time_point stoppedAt_;
    std::thread writer_;
};

}  // namespace platform
