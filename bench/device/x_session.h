#pragma once
// A virtual X server of the benchmark's own (its own display number), keys injected through
// XTest as the X server delivers a keyboard's, and the moment a window's pixels change, told by
// the server's Damage extension.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

namespace bench {

class XSession {
  public:
    /// Starts Xvfb with a screen that fits the window at twice its size; failure() says why
    /// when it could not.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const std::string& failure() const { return failure_; }
    /// ":N", for the DISPLAY of programs started on this server.
    const std::string& displayName() const { return name_; }

    /// Waits for a mapped top-level window with this title, gives it the keyboard focus and
    /// watches its pixels; false on timeout. Looks at least once, also with no time at all.
    bool attach(const std::string& title, std::chrono::milliseconds limit);
    /// Forgets the window (its program has ended).
    void detach();
    /// Presses (or releases) the key of this X keysym; returns when the request is sent.
    void key(unsigned long keysym, bool press);
    /// Drops pixel changes reported so far.
    void drainDamage();
    /// Waits for the window's pixels to change; the time the server's report arrived.
    std::optional<std::chrono::steady_clock::time_point> waitDamage(std::chrono::milliseconds limit);

  private:
    pid_t server_ = -1;
    std::string name_;
    std::string failure_;
    Display* display_ = nullptr;
    Window window_ = 0;
    Damage damage_ = 0;
    int damageEvent_ = 0;
};

}  // namespace bench
