#pragma once
// Says each lock switch the moment it happens, in every mode: the learner cannot see the lock
// lamps, and without this would learn the state only from the next key's name (a wrong answer
// in a challenge). A switch cuts what was being said, as any key does; a question that was
// waiting for its answer is asked again after it, so that it is never lost.

#include "app/key_announcer.h"
#include "platform/key_buffer.h"

class LockAnnouncer final : public platform::LockListener {
  public:
    explicit LockAnnouncer(const KeyAnnouncer& announcer) : announcer_(announcer) {}

    void lockSwitched(platform::ShiftStatusBit lock, bool on) override;

  private:
    const KeyAnnouncer& announcer_;
};
