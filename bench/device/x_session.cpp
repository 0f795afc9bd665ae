/*
 * Starts a private Xvfb, connects to it and lets a caller send keys to a window and time the
 * redraw that follows. The constructor must succeed, shown by an empty failure(), before the other
 * methods are used, since they pass display_ to Xlib. attach() finds the window and creates the
 * damage watch whose events waitDamage() reads from the connection's queue. drainDamage() empties
 * that queue, so calling it before an action keeps older changes from being taken for the answer
 * to it.
 */
#include "x_session.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#include <vector>

extern char** environ;

namespace bench {

namespace {

/// The window's title as the window manager reads it (WM_NAME, whatever its encoding).
std::string titleOf(Display* display, Window window) {
    XTextProperty property{};
    std::string title;
    if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
        title.assign(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
    }
    return title;
}

// Searches depth first below parent, which is itself not compared. A window manager may wrap a
// program's window in a frame, so looking at the root's direct children alone would not be enough.
std::optional<Window> findTitled(Display* display, Window parent, const std::string& title) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    // Ends by the loop condition instead of a return, so the child list is freed on success too.
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes{};
        if (titleOf(display, children[i]) == title &&
            XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found = children[i];
        } else {
            // Also taken when the title matches but the window is not viewable yet; attach() then
            // meets it again on a later try.
            found = findTitled(display, children[i], title);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

/// Windows of a program that is just ending may vanish while they are looked at: such errors
/// are expected here and do not end the benchmark.
int ignoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}

}  // namespace

XSession::XSession() {
    // The handler holds for the whole process. Xlib's default one would exit on the first protocol
    // error.
    XSetErrorHandler(&ignoreXError);
    int fds[2];
    if (::pipe(fds) != 0) {
        failure_ = "no pipe";
        return;
    }
    // With -displayfd the server picks a free display number itself and writes it, followed by a
    // newline, to this descriptor once it is ready. The child inherits the write end of the pipe.
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> arguments{"Xvfb", "-displayfd",   fd,          "-screen",
                                       "0",    "1920x1080x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (auto& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // The parent's write end is closed by now, so a server that dies early gives end of file here
    // instead of a full wait.
    if (spawned != 0) {
        server_ = -1;
        ::close(fds[0]);
        failure_ = "Xvfb cannot be started";
        return;
    }
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    // The ten seconds apply to each byte, not to the whole number. Reading "9", "9" and a newline
    // leaves "99", and the display name becomes ":99".
    while (::poll(&ready, 1, 10'000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(fds[0]);
    if (number.empty()) {
        failure_ = "Xvfb did not report its display";
        return;
    }
    name_ = ":" + number;
    display_ = XOpenDisplay(name_.c_str());
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    // In these cases the server is already running; the destructor ends it.
    if (display_ == nullptr) {
        failure_ = "cannot connect to Xvfb";
    } else if (XTestQueryExtension(display_, &eventBase, &errorBase, &major, &minor) == 0) {
        failure_ = "Xvfb has no XTest";
    } else if (XDamageQueryExtension(display_, &damageEvent_, &errorBase) == 0) {
        failure_ = "Xvfb has no Damage extension";
    }
}

XSession::~XSession() {
    // Must come before XCloseDisplay, as it still sends requests over the connection.
    detach();
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
    if (server_ > 0) {
        ::kill(server_, SIGTERM);
        ::waitpid(server_, nullptr, 0);
    }
}

bool XSession::attach(const std::string& title, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // With a limit of 0 the time is already up, but first still lets one search through, and no
    // sleep follows it.
    for (bool first = true; first || std::chrono::steady_clock::now() < end; first = false) {
        if (const auto window = findTitled(display_, DefaultRootWindow(display_), title)) {
            window_ = *window;
            XWindowAttributes attributes{};
            XGetWindowAttributes(display_, window_, &attributes);
            // The pointer over the window and the focus in it, as a learner's click would leave it.
            XTestFakeMotionEvent(display_, -1, attributes.x + attributes.width / 2,
                                 attributes.y + attributes.height / 2, CurrentTime);
            XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
            // Raw rectangles are reported for every drawing operation, so no XDamageSubtract is
            // needed between reports.
            damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
            // Waits until the server has handled the requests above, so the watch is in place when
            // true is returned.
            XSync(display_, False);
            return true;
        }
        if (limit.count() > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return false;
}

void XSession::detach() {
    if (damage_ != 0 && display_ != nullptr) {
        // Destroyed first and drained afterwards, so no report from the old window is left for the
        // next one.
        XDamageDestroy(display_, damage_);
        XSync(display_, False);
        drainDamage();
    }
    damage_ = 0;
    window_ = 0;
}

void XSession::key(unsigned long keysym, bool press) {
    // XTest takes key codes, not keysyms. No modifier is added: a shifted character needs its
    // Shift key sent separately.
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, press ? True : False, CurrentTime);
    XFlush(display_);
}

void XSession::drainDamage() {
    // The round trip brings in the events of all earlier requests before the loop empties the
    // queue.
    XSync(display_, False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
    }
}

std::optional<std::chrono::steady_clock::time_point> XSession::waitDamage(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The queue is checked before polling, because events Xlib has already read no longer make
        // the socket readable.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == damageEvent_ + XDamageNotify) {
                return std::chrono::steady_clock::now();
            }
        }
        // Worked out anew each time round, so unrelated events do not lengthen the wait: after 30
        // of 100 ms, at most 70 remain.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd ready{ConnectionNumber(display_), POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(left.count()));
    }
}

}  // namespace bench
