#pragma once
// MS-DOS's extended break checking, kept as a process-wide flag with the same get and set
// semantics. On this platform the flag decides nothing by itself: the guard ignores the
// terminal's stop signals for the whole run.

namespace platform {

bool breakChecking();
void setBreakChecking(bool on);

/// Key waits do no break checking: the flag is off while the object lives and is put back as it
/// was found, also when the wait ends by an exception (the machine being switched off).
class BreakCheckingOff {
  public:
    BreakCheckingOff() : saved_(breakChecking()) { setBreakChecking(false); }
    ~BreakCheckingOff() { setBreakChecking(saved_); }
    BreakCheckingOff(const BreakCheckingOff&) = delete;
    BreakCheckingOff& operator=(const BreakCheckingOff&) = delete;

  private:
    bool saved_;
};

}  // namespace platform
