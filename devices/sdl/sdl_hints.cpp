#include "devices/sdl/sdl_hints.h"

#include <SDL.h>

namespace platform {

void applySdlProcessHints() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Alt+F4 closes the window, as everywhere else, and does nothing more.
    SDL_SetHint(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "0");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "RAVIK");
    // Keys are the PC-9801's own; no input method composes text for this window.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "0");
    // A learner switching windows should find the program where it was.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
}

}  // namespace platform
