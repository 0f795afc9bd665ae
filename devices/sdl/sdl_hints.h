#pragma once
// The SDL hints the whole process needs, set before any SDL subsystem starts (the window and
// the audio device both call this first; setting them twice does no harm).

namespace platform {

/// SDL installs no signal handlers (Ctrl+C and the terminal's signals stay the guard's
/// business and never become a quit event); closing the window (also Alt+F4) is the only quit.
void applySdlProcessHints();

}  // namespace platform
