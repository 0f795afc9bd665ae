#pragma once
// A diagnostics route that keeps every line reported to it, for a test to read: the lines of a
// device's own threads as well as the program's.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"

namespace test_support {

class RecordingDiagnostics final : public platform::Diagnostics {
  public:
    void report(std::string_view line) override {
        {
            const std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        }
        reported_.notify_all();
    }

    /// Every line so far, in the order reported.
    std::vector<std::string> lines() const {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

    /// The lines so far, each ended by a line break, as one text.
    std::string text() const {
        std::string joined;
        for (const std::string& line : lines()) {
            joined += line + '\n';
        }
        return joined;
    }

    void clear() {
        const std::lock_guard lock(mutex_);
        lines_.clear();
    }

    /// Waits until some line contains the text (a device reports from its own thread); false
    /// when none has within the time.
    bool waitForLineContaining(std::string_view text, std::chrono::milliseconds within) {
        std::unique_lock lock(mutex_);
        return reported_.wait_for(lock, within, [&] {
            for (const std::string& line : lines_) {
                if (line.find(text) != std::string::npos) {
                    return true;
                }
            }
            return false;
        });
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable reported_;
    std::vector<std::string> lines_;
};

}  // namespace test_support
