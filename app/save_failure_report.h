#pragma once
// A level or a history record that cannot be saved (a read-only data folder, a full disk) must
// not be lost silently, nor repeated after every challenge: the first failure of a run is
// spoken and written to standard error, and the program goes on with what it has in memory.

#include <string>

class SaveFailureReport {
  public:
    /// detail: what could not be written and why, for standard error.
    void report(const std::string& detail);
    bool reported() const { return reported_; }

  private:
    bool reported_ = false;
};
