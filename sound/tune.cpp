/*
 * Passes tunes and the on/off flag to the shared player, if one exists.
 */
#include "sound/tune.h"

#include "sound/beep_base.h"

void playTune(std::string_view text) {
    if (beeper != nullptr && beeper->enabled != 0) {
        beeper->play(text);
    }
}

void setSoundEnabled(std::int16_t flag) {
    if (beeper != nullptr) {
        beeper->enabled = flag;
    }
}
