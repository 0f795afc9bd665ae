#include "platform/stderr_diagnostics.h"

#include <poll.h>
#include <pthread.h>

#include <csignal>
#include <utility>

#include "platform/atomic_file.h"

namespace platform {

StderrDiagnostics::StderrDiagnostics(int descriptor)
    : descriptor_(descriptor), writer_([this] { writeLines(); }) {}

StderrDiagnostics::~StderrDiagnostics() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        stoppedAt_ = std::chrono::steady_clock::now();
    }
    waiting_.notify_one();
    writer_.join();
}

void StderrDiagnostics::report(std::string_view line) {
    // Made before the lock, so that the lock is held for the push alone.
    std::string whole;
    whole.reserve(line.size() + 8);
    whole.append("ravik: ").append(line).push_back('\n');
    {
        const std::lock_guard lock(mutex_);
        if (lines_.size() >= MAX_WAITING_LINES) {
            return;
        }
        lines_.push_back(std::move(whole));
    }
    waiting_.notify_one();
}

bool StderrDiagnostics::waitUntilWritable() {
    for (;;) {
        pollfd descriptor{descriptor_, POLLOUT, 0};
        if (::poll(&descriptor, 1, POLL_STEP_MS) != 0) {
            return true;  // room, or an error the write itself reports
        }
        const std::lock_guard lock(mutex_);
        if (stopping_ && std::chrono::steady_clock::now() - stoppedAt_ >= GIVE_UP_AFTER_STOP) {
            return false;
        }
    }
}

void StderrDiagnostics::writeLines() {
    // Standard error a pipe whose reader went away (a closed terminal): the write fails with
    // EPIPE on this thread instead of the signal ending a learner's lesson.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    std::unique_lock lock(mutex_);
    for (;;) {
        waiting_.wait(lock, [this] { return stopping_ || !lines_.empty(); });
        if (lines_.empty()) {
            return;
        }
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        // Written without the lock: a reporter never waits for the descriptor.
        lock.unlock();
        // Waited for in steps, so that a reader that never reads again holds up the program's
        // end by a bounded time only: what is left then is dropped.
        if (!waitUntilWritable()) {
            return;
        }
        // One write but for one cut short (a signal, a line longer than the pipe's room), whose
        // rest follows at once from this, the only writer. Standard error closed or broken: there
        // is nowhere else to say it.
        [[maybe_unused]] const bool written = writeAll(descriptor_, line);
        lock.lock();
    }
}

}  // namespace platform
