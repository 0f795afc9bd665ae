#pragma once
// The four service objects that exist before the entry function and die after it, in a fixed
// order: the break guard, the beeper player, the speech interface, graphics mode. Members are
// built in declaration order and destroyed in reverse, which is exactly that order; the
// program's global handles to the player and the speech interface live as long as they do.

#include "app/non_stop.h"
#include "display/graphics_mode.h"
#include "platform/machine.h"
#include "sound/beep_base.h"
#include "speech/vdm.h"

/// Points a global handle at an object for as long as this lives.
template <typename T>
class GlobalHandle {
  public:
    GlobalHandle(T*& handle, T& object) : handle_(handle) { handle_ = &object; }
    ~GlobalHandle() { handle_ = nullptr; }
    GlobalHandle(const GlobalHandle&) = delete;
    GlobalHandle& operator=(const GlobalHandle&) = delete;

  private:
    T*& handle_;
};

class ServiceObjects {
  public:
    /// drawing: told what the program draws, for as long as graphics mode lasts; none: nobody.
    explicit ServiceObjects(platform::Machine& machine, DisplayObserver* drawing = nullptr)
        : guardObject(0),
          beeperObject(machine.beeper, 100),
          beeperHandle(beeper, beeperObject),
          voiceObject(machine.speech),
          voiceHandle(voice, voiceObject),
          graphicsObject(machine.screen, 1, 0, drawing) {}

  private:
    non_stop guardObject;
    beep_base beeperObject;
    GlobalHandle<beep_base> beeperHandle;
    vdm voiceObject;
    GlobalHandle<vdm> voiceHandle;
    GRAPHICS graphicsObject;
};
