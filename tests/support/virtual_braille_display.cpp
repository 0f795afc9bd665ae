#include "tests/support/virtual_braille_display.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto START_LIMIT = std::chrono::seconds(20);

/// A TCP port on the loopback interface that nothing listens on now.
int freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port;
}

bool loopbackAnswers(int port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool answers = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(s);
    return answers;
}

/// A connection to the local socket there; −1 while nothing listens on it.
int connectLocal(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return -1;
    }
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

std::string randomKey() {
    std::random_device random;
    std::string key;
    for (int i = 0; i < 32; ++i) {
        key += "0123456789abcdef"[random() % 16];
    }
    return key;
}

/// The program's path through PATH, or empty.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::string candidate = folders.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return {};
}

bool childRunning(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

std::string logTail(const std::string& folder) {
    std::ifstream log(folder + "/brltty.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

}  // namespace

platform::Result<std::unique_ptr<VirtualBrailleDisplay>> VirtualBrailleDisplay::start(
    std::size_t cells, int port, const std::string& givenKeyFile) {
    std::unique_ptr<VirtualBrailleDisplay> display(new VirtualBrailleDisplay());
    display->cells_ = cells;
    std::string pattern = (std::filesystem::temp_directory_path() / "ravik-brltty-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return platform::fail("cannot make a scratch folder");
    }
    display->folder_ = pattern;
    const std::string folder = display->folder_;

    const std::string keyFile = givenKeyFile.empty() ? folder + "/brlapi.key" : givenKeyFile;
    if (givenKeyFile.empty()) {
        std::ofstream key(keyFile);
        key << randomKey();
        key.close();
        ::chmod(keyFile.c_str(), 0600);
    }
    // BrlAPI's local sockets live in one fixed system folder; a loopback port of its own keeps
    // parallel runs apart without writing there. BrlAPI numbers its ports from 4101.
    if (port == 0) {
        port = freeLoopbackPort();
    }
    display->port_ = port;
    if (port <= 4101) {
        return platform::fail("no free loopback port");
    }
    display->host_ = "127.0.0.1:" + std::to_string(port - 4101);
    display->auth_ = "keyfile:" + keyFile;
    const std::string socketPath = folder + "/vr.sock";

    std::vector<std::string> arguments{
        "brltty", "-n", "-e", "-l", "info", "-b", "vr", "-d", "server:" + socketPath,
        // brltty's own start-up message would hold the display for seconds.
        "-M", "1", "-s", "no", "-x", "no", "-A", "host=" + display->host_ + ",auth=" + display->auth_, "-W",
        folder, "-U", folder, "-P", folder + "/brltty.pid", "-f", "/dev/null", "-F", "/dev/null"};
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const std::string program = onPath("brltty");
    if (program.empty()) {
        return platform::fail("brltty is not installed (package brltty)");
    }
    const std::string logFile = folder + "/brltty.log";
    const pid_t pid = ::fork();
    if (pid < 0) {
        return platform::fail("cannot start brltty");
    }
    if (pid == 0) {
        // brltty goes with its caller, also with a test that crashed or was killed.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (log < 0 || none < 0 || ::dup2(none, 0) < 0 || ::dup2(log, 1) < 0 || ::dup2(log, 2) < 0) {
            ::_exit(127);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    display->pid_ = pid;

    // brltty starts in a fraction of a second; the limit is for one that never does, and is
    // generous for a loaded machine.
    const auto deadline = Clock::now() + START_LIMIT;
    // The socket's file appears when the driver binds it, a moment before it listens: the display
    // is there once the socket takes a connection.
    while ((display->socket_ = connectLocal(socketPath)) < 0) {
        if (!childRunning(pid)) {
            display->pid_ = -1;
            return platform::fail("brltty ended at start: " + logTail(folder));
        }
        if (Clock::now() > deadline) {
            return platform::fail("brltty's virtual display driver took no connection: " + logTail(folder));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    display->press("cells " + std::to_string(cells));
    while (!loopbackAnswers(port)) {
        if (!childRunning(pid) || Clock::now() > deadline) {
            return platform::fail("brltty's BrlAPI server does not answer: " + logTail(folder));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return display;
}

VirtualBrailleDisplay::~VirtualBrailleDisplay() {
    if (socket_ >= 0) {
        ::close(socket_);
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        const auto deadline = Clock::now() + std::chrono::seconds(1);
        while (childRunning(pid_) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (::kill(pid_, 0) == 0) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

std::vector<std::string> VirtualBrailleDisplay::clientEnvironment() const {
    return {"BRLAPI_HOST=" + host_, "BRLAPI_AUTH=" + auth_};
}

void VirtualBrailleDisplay::press(std::string_view command) {
    std::string line(command);
    line += '\n';
    [[maybe_unused]] const auto written = ::send(socket_, line.data(), line.size(), MSG_NOSIGNAL);
    // The virtual driver takes one command each time its socket turns readable: a second one in
    // the same read waits for the next. So the next command goes only once brltty has read this
    // one, however long a loaded machine keeps it from reading: one at a time, as a finger
    // presses them.
    const auto deadline = Clock::now() + START_LIMIT;
    int unread = 0;
    while (Clock::now() < deadline) {
        if (::ioctl(socket_, SIOCOUTQ, &unread) != 0) {
            // No count of what is unread: a pause that brltty takes to read one on an idle machine.
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return;
        }
        if (unread == 0) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool VirtualBrailleDisplay::readMore(std::chrono::milliseconds timeout) {
    pollfd fd{socket_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t got = ::recv(socket_, buffer, sizeof buffer, 0);
    if (got <= 0) {
        return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(got));
    std::size_t end = 0;
    while ((end = pending_.find('\n')) != std::string::npos) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        constexpr std::string_view BRAILLE = "Braille \"";
        if (line.starts_with(BRAILLE) && line.ends_with('"')) {
            lines_.push_back(reading::cellsOfDotsText(
                std::string_view(line).substr(BRAILLE.size(), line.size() - BRAILLE.size() - 1)));
        }
    }
    return true;
}

std::optional<reading::BrailleCells> VirtualBrailleDisplay::nextLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (taken_ >= lines_.size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !readMore(left)) {
            if (taken_ >= lines_.size()) {
                return std::nullopt;
            }
        }
    }
    return lines_[taken_++];
}

bool VirtualBrailleDisplay::waitForLine(const reading::BrailleCells& expected,
                                        std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const std::optional<reading::BrailleCells> line =
            nextLine(std::max(left, std::chrono::milliseconds(0)));
        if (!line) {
            return false;
        }
        if (*line == expected) {
            return true;
        }
    }
}

}  // namespace test_support
