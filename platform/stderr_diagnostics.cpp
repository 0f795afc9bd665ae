#include "platform/stderr_diagnostics.h"

#include <utility>

#include "platform/atomic_file.h"

namespace platform {

StderrDiagnostics::StderrDiagnostics(int descriptor)
    : descriptor_(descriptor), writer_([this] { writeLines(); }) {}

StderrDiagnostics::~StderrDiagnostics() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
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

void StderrDiagnostics::writeLines() {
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
        // One write but for one cut short (a signal, a full pipe), whose rest follows at once from
        // this, the only writer. Standard error closed or broken: there is nowhere else to say it.
        [[maybe_unused]] const bool written = writeAll(descriptor_, line);
        lock.lock();
    }
}

}  // namespace platform
