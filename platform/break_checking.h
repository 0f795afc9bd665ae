#pragma once
// MS-DOS's extended break checking, kept as a process-wide flag with the same get and set
// semantics. On this platform the flag decides nothing by itself: the guard ignores the
// terminal's stop signals for the whole run.

namespace platform {

bool breakChecking();
void setBreakChecking(bool on);

}  // namespace platform
