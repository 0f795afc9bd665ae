#include "app/lock_announcer.h"

#include "app/keyboard_hints.h"
#include "speech/speak.h"

void LockAnnouncer::lockSwitched(platform::ShiftStatusBit lock, bool on) {
    if (lock == platform::SHIFT_STATUS_KANA && on && !announcer_.keyboard().hasKanaLock()) {
        // The lock reported by a machine whose keyboard has none types no kana here: the learner
        // hears why, rather than a lock that does nothing.
        speak(keyboard::romajiOnlyMessage().spoken);
    } else {
        speak(lockSwitchSpoken(lock, on));
    }
    if (const auto question = announcer_.awaitedQuestion()) {
        speak(*question);
    }
}
