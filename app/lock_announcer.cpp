#include "app/lock_announcer.h"

#include "app/keyboard_hints.h"
#include "speech/speak.h"

void LockAnnouncer::lockSwitched(platform::ShiftStatusBit lock, bool on) {
    speak(lockSwitchSpoken(lock, on));
    if (const auto question = announcer_.awaitedQuestion()) {
        speak(*question);
    }
}
