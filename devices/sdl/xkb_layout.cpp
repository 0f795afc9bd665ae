#include "devices/sdl/xkb_layout.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBstr.h>

#include <memory>

namespace platform {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct XFreer {
    void operator()(unsigned char* data) const { XFree(data); }
};

struct KeyboardFreer {
    void operator()(XkbDescPtr keyboard) const { XkbFreeKeyboard(keyboard, 0, True); }
};

/// The files of a symbols name that hold options, not layouts ("pc+jp+inet(evdev)").
bool isOptionFile(std::string_view file) {
    for (const std::string_view option :
         {"pc",      "inet",      "group",  "compose",  "ctrl",          "altwin",    "level3",
          "level5",  "lv3",       "caps",   "capslock", "keypad",        "kpdl",      "nbsp",
          "japan",   "terminate", "shift",  "eurosign", "rupeesign",     "srvr_ctrl", "mod_led",
          "grp_led", "keypad",    "numpad", "apple",    "macintosh_vndr"}) {
        if (file == option) {
            return true;
        }
    }
    return false;
}

/// The layout of the first group in the keymap in use: what the keys type now, whoever set it.
std::optional<std::string> firstGroupOfKeymap(Display* display) {
    const std::unique_ptr<XkbDescRec, KeyboardFreer> keyboard(XkbAllocKeyboard());
    if (!keyboard || XkbGetNames(display, XkbSymbolsNameMask, keyboard.get()) != Success ||
        keyboard->names == nullptr || keyboard->names->symbols == None) {
        return std::nullopt;
    }
    const std::unique_ptr<char, decltype(&XFree)> name(XGetAtomName(display, keyboard->names->symbols),
                                                       &XFree);
    if (!name) {
        return std::nullopt;
    }
    std::string_view rest(name.get());
    while (!rest.empty()) {
        const std::size_t plus = rest.find('+');
        const std::string_view part = rest.substr(0, plus);
        rest = plus == std::string_view::npos ? std::string_view{} : rest.substr(plus + 1);
        const std::string_view file = part.substr(0, part.find_first_of("(:"));
        const std::size_t colon = part.find(':');
        const bool laterGroup = colon != std::string_view::npos && part.substr(colon + 1) != "1";
        if (!file.empty() && !isOptionFile(file) && !laterGroup) {
            return std::string(file);
        }
    }
    return std::nullopt;
}

/// The first layout of the root window's rules names (rules, model, layout, variant, options).
std::optional<std::string> layoutOfRulesNames(Display* display) {
    const Atom names = XInternAtom(display, "_XKB_RULES_NAMES", True);
    if (names == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* raw = nullptr;
    // rules, model, layout, variant and options, each ended by a NUL; 1 KiB is plenty.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), names, 0, 256, False,
                                          XA_STRING, &type, &format, &count, &left, &raw);
    const std::unique_ptr<unsigned char, XFreer> data(raw);
    if (status != Success || type != XA_STRING || format != 8 || data == nullptr) {
        return std::nullopt;
    }
    const std::string_view all(reinterpret_cast<const char*>(data.get()), count);
    std::size_t start = 0;
    for (int field = 0; field < 2; ++field) {
        const std::size_t end = all.find('\0', start);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        start = end + 1;
    }
    std::string_view layouts = all.substr(start);
    layouts = layouts.substr(0, layouts.find('\0'));
    // "jp,us": the first group is the one the desktop starts in.
    std::string_view first = layouts.substr(0, layouts.find(','));
    if (first.empty()) {
        return std::nullopt;
    }
    return std::string(first);
}

}  // namespace

std::optional<std::string> desktopKeyboardLayout(const char* displayName) {
    if (displayName == nullptr || displayName[0] == '\0') {
        return std::nullopt;
    }
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(displayName));
    if (!display) {
        return std::nullopt;
    }
    // The rules names that setxkbmap and the desktops leave on the root window say what the
    // desktop was set to; a server without them still has the keymap in use.
    if (auto layout = layoutOfRulesNames(display.get())) {
        return layout;
    }
    return firstGroupOfKeymap(display.get());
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
