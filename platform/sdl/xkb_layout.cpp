/*
 * Picks the keyboard kind that matches the layout of the user's X desktop. desktopKeyboard() asks
 * desktopKeyboardLayout() for the layout's name, read from a property of the X root window, and
 * has keyboardForXkbLayout() translate it. A failure at either step is an empty optional, which
 * ends as the PC98 keyboard.
 */
#include "platform/sdl/xkb_layout.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <memory>

namespace platform {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct XFreer {
    void operator()(unsigned char* data) const { XFree(data); }
};

}  // namespace

std::optional<std::string> desktopKeyboardLayout(const char* displayName) {
    // XOpenDisplay() would take the DISPLAY variable for a null name; here no name means no
    // desktop.
    if (displayName == nullptr || displayName[0] == '\0') {
        return std::nullopt;
    }
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName));
    if (!display) {
        return std::nullopt;
    }
    // True asks for an existing atom only, so None means that nothing has set the property on this
    // server.
    const Atom names = XInternAtom(display.get(), "_XKB_RULES_NAMES", True);
    if (names == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* raw = nullptr;
    // rules, model, layout, variant and options, each ended by a NUL; 1 KiB is plenty.
    const int status = XGetWindowProperty(display.get(), DefaultRootWindow(display.get()), names, 0, 256,
                                          False, XA_STRING, &type, &format, &count, &left, &raw);
    const std::unique_ptr<unsigned char, XFreer> data(raw);
    if (status != Success || type != XA_STRING || format != 8 || data == nullptr) {
        return std::nullopt;
    }
    const std::string_view all(reinterpret_cast<const char*>(data.get()), count);
    // Steps over rules and model. In "evdev", "pc105", "jp,us" start goes from 0 to 6 to 12, and
    // the layout begins there.
    std::size_t start = 0;
    for (int field = 0; field < 2; ++field) {
        const std::size_t end = all.find('\0', start);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        start = end + 1;
    }
    std::string_view layouts = all.substr(start);
    // Without a closing NUL, find() gives npos and the rest of the data is taken.
    layouts = layouts.substr(0, layouts.find('\0'));
    // "jp,us": the first group is the one the desktop starts in.
    std::string_view first = layouts.substr(0, layouts.find(','));
    if (first.empty()) {
        return std::nullopt;
    }
    return std::string(first);
}

std::optional<KeyboardKind> keyboardForXkbLayout(std::string_view layout) {
    if (layout == "jp") {
        return KeyboardKind::JIS;
    }
    if (layout == "us") {
        return KeyboardKind::US;
    }
    return std::nullopt;
}

KeyboardKind desktopKeyboard(const char* displayName) {
    if (const auto layout = desktopKeyboardLayout(displayName)) {
        if (const auto kind = keyboardForXkbLayout(*layout)) {
            return *kind;
        }
    }
    return KeyboardKind::PC98;
}

}  // namespace platform
