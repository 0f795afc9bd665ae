#pragma once
// The program's window as the X server holds it: found by its title once mapped, its pixels read
// back, keys typed into it through XTest. Include last: Xlib's macros (None, Status) clash with
// names in other headers.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

struct Shown {
    int x, y, width, height;
    /// The colour (0xRRGGBB) at a point of the window.
    std::vector<unsigned long> samples;
};

/// The top-level window titled RAVIK once it is mapped, with the colours at the points asked
/// for (as shares of its width and height); nothing when none shows up in time.
inline std::optional<Shown> findRavikWindow(Display* display,
                                            const std::vector<std::pair<double, double>>& points,
                                            Window* found = nullptr) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (std::chrono::steady_clock::now() < deadline) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display, children[i], &name) != 0 && name != nullptr &&
                std::strcmp(name, "RAVIK") == 0 &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                XFree(name);
                // The title has been drawn once the first point (inside it) is not black.
                std::this_thread::sleep_for(300ms);
                Shown shown{attributes.x, attributes.y, attributes.width, attributes.height, {}};
                XImage* image = XGetImage(display, children[i], 0, 0, static_cast<unsigned>(attributes.width),
                                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
                if (image == nullptr) {
                    break;
                }
                for (const auto& [across, down] : points) {
                    shown.samples.push_back(XGetPixel(image,
                                                      static_cast<int>(across * (attributes.width - 1)),
                                                      static_cast<int>(down * (attributes.height - 1))) &
                                            0xFFFFFFu);
                }
                XDestroyImage(image);
                if (found != nullptr) {
                    *found = children[i];
                }
                XFree(children);
                return shown;
            }
            if (name != nullptr) {
                XFree(name);
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

/// Types one key (an X keysym) into the window, which gets the keyboard focus first.
inline void typeKey(Display* display, Window window, KeySym keysym) {
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, 20);
    XSync(display, False);
}

}  // namespace test_support
