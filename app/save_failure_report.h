#pragma once
// A level or a history record that cannot be saved (a read-only data folder, a full disk) must
// not be lost silently, nor repeated after every challenge: the first failure of a run is
// spoken and reported to the diagnostics, and the program goes on with what it has in memory.

#include <string>

#include "platform/diagnostics.h"

class SaveFailureReport {
  public:
    /// diagnostics: where the failures and notes go; none, and they are only spoken.
    explicit SaveFailureReport(platform::Diagnostics* diagnostics = nullptr) : diagnostics_(diagnostics) {}

    /// detail: what could not be written and why, for the diagnostics.
    void report(const std::string& detail);
    bool reported() const { return reported_; }
    /// Something put right while saving (a file replaced that was not the learner's), for the
    /// diagnostics only: nothing was lost.
    void note(const std::string& line);

  private:
    platform::Diagnostics* diagnostics_;
    bool reported_ = false;
};
