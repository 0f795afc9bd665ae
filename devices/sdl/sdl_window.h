#pragma once
// The real screen: an SDL2 window titled "RAVIK" that shows the 640 × 400 framebuffer scaled up
// with its aspect kept (at first the largest 8:5 window that fits the screen it opens on,
// resizable, letterboxed), and the event pump that keeps it alive. Given a frame painter, the
// window has it paint the frame at the window's own resolution instead of enlarging the
// framebuffer. Single-threaded: whenever the program waits, pump() handles the window's events, hands
// key events to the keyboard, and presents the framebuffer if it changed since it was last shown.
//
// Construction (composition root):
//     platform::SdlWindow window;                 // throws std::runtime_error without a display
//     platform::SdlKeyBuffer keys(window);         // registers itself for the window's key events
//     keys.setKeyPressListener([&](const platform::KeyPress&) { /* cut speech */ });
//     platform::Machine machine{window, window, keys, ...};
// The window must outlive the key buffer.

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/event_pump.h"
#include "platform/frame_painter.h"
#include "platform/result.h"
#include "platform/screen.h"

namespace platform {

/// Receives the window's keyboard events while it pumps.
class SdlKeyboardSink {
  public:
    virtual void onKeyEvent(const SDL_KeyboardEvent& event) = 0;
    /// The window gained or lost the keyboard focus (keys held meanwhile are not seen).
    virtual void onFocusChanged(bool gained) = 0;

  protected:
    ~SdlKeyboardSink() = default;
};

/// How the window shows the frame, as the user set it.
struct SdlWindowOptions {
    /// The whole screen (the desktop's resolution, letterboxed) instead of a window.
    bool fullscreen = false;
    /// Enlarge by whole multiples only, with a wider border, so every pixel is the same size.
    bool integerScaling = false;
    /// Paints the frame at the window's resolution; nullptr to enlarge the framebuffer. Must
    /// outlive the window.
    FramePainter* painter = nullptr;
};

/// The window's first size on a screen whose usable area is usableWidth × usableHeight: the
/// largest of the 8:5 shape that fits (whole multiples of 640 × 400 only with integer scaling),
/// never smaller than 640 × 400.
struct WindowSize {
    int width;
    int height;
    bool operator==(const WindowSize&) const = default;
};
WindowSize startWindowSize(int usableWidth, int usableHeight, bool integerScaling);

class SdlWindow final : public Screen, public EventPump {
  public:
    /// Opens the window; a failure with a one-line message when it cannot, also when SDL could
    /// reach no display and would fall back to a driver that shows nothing (offscreen, dummy)
    /// that SDL_VIDEODRIVER did not name.
    static Result<std::unique_ptr<SdlWindow>> open(SdlWindowOptions options = {});
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    Framebuffer& framebuffer() override { return framebuffer_; }
    /// Shows the framebuffer now, whether or not it changed.
    void present() override;

    /// Throws PowerOff once the window has been closed, on every call from then on.
    void pump() override;
    void waitFor(std::chrono::microseconds duration) override;
    /// Sleeps until an event is there (at once when one is already queued) or the time is up,
    /// then pumps: the key buffer waits this way so that a key is seen the moment it is
    /// pressed. Whoever waits pumps first, to show the screen before the wait.
    void waitForEvent(std::chrono::milliseconds atMost);

    /// At most one sink; nullptr removes it.
    void setKeyboardSink(SdlKeyboardSink* sink) { keyboardSink_ = sink; }

    bool closed() const { return closed_; }
    /// How many frames have been shown.
    long presentCount() const { return presentCount_; }
    /// The SDL video driver in use ("x11", "wayland", "dummy", ...).
    const char* videoDriver() const;
    /// The SDL renderer in use ("software", "opengl", ...).
    std::string rendererName() const;
    /// The X window's id when the window is on an X server; nothing on another video driver.
    std::optional<std::uint32_t> xWindowId() const;

  private:
    struct SdlResources;

    explicit SdlWindow(SdlWindowOptions options);
    Result<void> openWindow();
    void handle(const SDL_Event& event);
    void presentPainted(const SDL_Rect& target);
    void paintWindowSurface(const SDL_Rect& target);

    Framebuffer framebuffer_;
    Framebuffer shown_;  ///< what the window shows now, to see whether the framebuffer changed
    SdlWindowOptions options_;
    bool needsPresent_ = true;
    std::uint64_t shownGeneration_ = 0;
    /// Painted straight into the window's pixels, without a renderer.
    bool paintsWindowSurface_ = false;
    bool closed_ = false;
    long presentCount_ = 0;
    SdlKeyboardSink* keyboardSink_ = nullptr;
    std::unique_ptr<SdlResources> sdl_;
};

}  // namespace platform
