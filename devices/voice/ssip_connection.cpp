#include "devices/voice/ssip_connection.h"

#include <fcntl.h>
#include <libspeechd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

int millisecondsUntil(SsipConnection::Clock::time_point deadline) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - SsipConnection::Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 60'000));
}

SsipEventKind eventKind(int code) {
    switch (code) {
        case 701:
            return SsipEventKind::Begin;
        case 702:
            return SsipEventKind::End;
        case 703:
            return SsipEventKind::Cancelled;
        default:
            return SsipEventKind::Other;
    }
}

int lineCode(std::string_view line) {
    if (line.size() < 3) {
        return 0;
    }
    int code = 0;
    for (const char c : line.substr(0, 3)) {
        if (c < '0' || c > '9') {
            return 0;
        }
        code = code * 10 + (c - '0');
    }
    return code;
}

}  // namespace

std::optional<SsipAddress> SsipConnection::defaultAddress() {
    char* error = nullptr;
    SPDConnectionAddress* address = spd_get_default_address(&error);
    std::free(error);
    if (address == nullptr) {
        return std::nullopt;
    }
    std::optional<SsipAddress> result;
    if (address->method == SPD_METHOD_UNIX_SOCKET && address->unix_socket_name != nullptr) {
        result = SsipAddress{address->unix_socket_name, {}, 0};
    } else if (address->method == SPD_METHOD_INET_SOCKET && address->inet_socket_host != nullptr &&
               address->inet_socket_port > 0 && address->inet_socket_port <= 65535) {
        result =
            SsipAddress{{}, address->inet_socket_host, static_cast<std::uint16_t>(address->inet_socket_port)};
    }
    SPDConnectionAddress__free(address);
    return result;
}

namespace {

int connectLocal(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.empty() || socketPath.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // A local connect completes at once or fails at once; a full backlog (EAGAIN) is a server
    // that is not keeping up, treated like none.
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int connectTcp(std::string host, std::uint16_t port) {
    // Only numbers: a name would have to be looked up, and a lookup can wait without limit.
    if (host == "localhost") {
        host = "127.0.0.1";
    }
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || found == nullptr) {
        return -1;
    }
    int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 && connect(fd, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS) {
        close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd >= 0) {
        // Each text is a few small writes that must not wait for one another.
        const int on = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return fd;
}

}  // namespace

std::unique_ptr<SsipConnection> SsipConnection::open(const SsipAddress& address) {
    const int fd = address.socketPath.empty() ? connectTcp(address.host, address.port)
                                              : connectLocal(address.socketPath);
    if (fd < 0) {
        return nullptr;
    }
    return std::unique_ptr<SsipConnection>(new SsipConnection(fd));
}

SsipConnection::~SsipConnection() {
    close(fd_);
}

void SsipConnection::interrupt() {
    shutdown(fd_, SHUT_RDWR);
}

bool SsipConnection::pollFor(short events, Clock::time_point deadline) {
    pollfd entry{fd_, events, 0};
    while (true) {
        const int ready = poll(&entry, 1, millisecondsUntil(deadline));
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool SsipConnection::sendAll(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!pollFor(POLLOUT, deadline)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

bool SsipConnection::receive() {
    char buffer[4096];
    bool open = true;
    while (open) {
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n > 0) {
            input_.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            break;
        }
        open = false;  // the server closed the connection, or it failed
    }
    std::size_t start = 0;
    for (std::size_t end = input_.find('\n'); end != std::string::npos; end = input_.find('\n', start)) {
        std::string line = input_.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const int code = lineCode(line);
        if (line.size() >= 4 && line[3] == '-') {
            partial_.push_back(line.substr(4));
            continue;
        }
        // The last line of an answer: events (7xx) carry the message id first, then the client's.
        if (code >= 700 && code < 800) {
            std::uint64_t id = 0;
            if (!partial_.empty()) {
                id = std::strtoull(partial_.front().c_str(), nullptr, 10);
            }
            events_.push_back(SsipEvent{eventKind(code), id});
        } else {
            replies_.push_back(SsipReply{code, std::move(partial_)});
        }
        partial_.clear();
    }
    input_.erase(0, start);
    // Answers are a few short lines: a server that sends a megabyte without a line end is not
    // speaking this protocol.
    constexpr std::size_t LONGEST_LINE = 1 << 20;
    return open && input_.size() < LONGEST_LINE;
}

std::optional<SsipReply> SsipConnection::request(std::string_view command, Clock::time_point deadline) {
    if (broken_) {
        return std::nullopt;
    }
    // Answers come in the order of the commands; one still unread belongs to an earlier caller
    // that gave up, and such a connection is never used again, so none can be here.
    std::string line(command);
    line += "\r\n";
    if (!sendAll(line, deadline)) {
        broken_ = true;
        return std::nullopt;
    }
    while (replies_.empty()) {
        if (!pollFor(POLLIN, deadline) || !receive()) {
            broken_ = true;
            return std::nullopt;
        }
    }
    SsipReply reply = std::move(replies_.front());
    replies_.pop_front();
    return reply;
}

std::optional<SsipReply> SsipConnection::speak(std::string_view utf8Text, Clock::time_point deadline) {
    const auto ready = request("SPEAK", deadline);
    if (!ready || ready->code != 230) {
        return ready;
    }
    // The text goes as one line, ended by a line holding a single dot; a line that starts with
    // a dot is sent with the dot doubled.
    std::string data;
    if (!utf8Text.empty() && utf8Text.front() == '.') {
        data += '.';
    }
    for (const char c : utf8Text) {
        data += (c == '\r' || c == '\n') ? ' ' : c;
    }
    data += "\r\n.";
    return request(data, deadline);
}

std::optional<SsipEvent> SsipConnection::takeEvent() {
    if (events_.empty()) {
        return std::nullopt;
    }
    const SsipEvent event = events_.front();
    events_.pop_front();
    return event;
}

SsipConnection::WaitResult SsipConnection::waitForServer(int wakeFd, Clock::time_point deadline) {
    if (broken_) {
        return WaitResult::Gone;
    }
    pollfd entries[2] = {{fd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    while (true) {
        const int ready = poll(entries, wakeFd >= 0 ? 2 : 1, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            broken_ = true;
            return WaitResult::Gone;
        }
        if (ready == 0) {
            return WaitResult::TimedOut;
        }
        if (entries[0].revents != 0) {
            if (!receive()) {
                broken_ = true;
                return WaitResult::Gone;
            }
            return WaitResult::Readable;
        }
        return WaitResult::Woken;
    }
}

}  // namespace platform
