/*
 * Passes speech to the global voice; without one, everything counts as heard.
 */
#include "speech/speak.h"

#include "speech/vdm.h"

void speak(std::string_view text) {
    if (voice != nullptr) {
        voice->speak(text);
    }
}

bool allSpeechHeard() {
    return voice == nullptr || voice->allHeard();
}
