#pragma once
// One connection to a speech-dispatcher server in its own protocol (SSIP, text lines over a
// local socket), with every wait bounded: a server that stops answering costs at most the
// caller's deadline, never a thread. libspeechd's calls wait for the server without a limit,
// which is why the driver speaks the protocol itself.

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// What the server reports about a message it was given (with notification switched on).
enum class SsipEventKind { Begin, End, Cancelled, Other };

struct SsipEvent {
    SsipEventKind kind;
    std::uint64_t messageId;
};

/// A complete answer to one command: its code and the lines it carried before the last.
struct SsipReply {
    int code = 0;
    std::vector<std::string> lines;
    bool ok() const { return code >= 200 && code < 300; }
};

/// Where a server listens: a local socket's path, or else a host (given by number, or
/// "localhost") and port.
struct SsipAddress {
    std::string socketPath;
    std::string host;
    std::uint16_t port = 0;

    static SsipAddress local(std::string path) { return SsipAddress{std::move(path), {}, 0}; }
};

class SsipConnection {
  public:
    using Clock = std::chrono::steady_clock;

    /// Connects to a server listening there; nothing when none listens on a local socket, or
    /// the host is not a number. Never waits for the server: a connection still being made, or
    /// a stopped server, is found out by the first request.
    static std::unique_ptr<SsipConnection> open(const SsipAddress& address);
    static std::unique_ptr<SsipConnection> open(const std::string& socketPath) {
        return open(SsipAddress::local(socketPath));
    }
    /// The user's own server: SPEECHD_ADDRESS, else speech-dispatcher's default socket; nothing
    /// when the address cannot be read.
    static std::optional<SsipAddress> defaultAddress();
    ~SsipConnection();
    SsipConnection(const SsipConnection&) = delete;
    SsipConnection& operator=(const SsipConnection&) = delete;

    /// Sends one command line and waits for its answer until the deadline; events that arrive
    /// meanwhile are kept for takeEvent. Nothing when the server did not answer in time or has
    /// gone; the connection is then unusable.
    std::optional<SsipReply> request(std::string_view command, Clock::time_point deadline);
    /// Sends one text to be spoken; the answer's first line is the message's id.
    std::optional<SsipReply> speak(std::string_view utf8Text, Clock::time_point deadline);

    /// The oldest event not yet taken.
    std::optional<SsipEvent> takeEvent();
    enum class WaitResult { Readable, Woken, TimedOut, Gone };
    /// Waits until the server sends something (read and kept), wakeFd becomes readable, or the
    /// deadline passes.
    WaitResult waitForServer(int wakeFd, Clock::time_point deadline);

    /// Ends every wait on the server at once, from any thread; the connection is gone after.
    void interrupt();

  private:
    explicit SsipConnection(int fd) : fd_(fd) {}
    bool sendAll(std::string_view bytes, Clock::time_point deadline);
    /// Reads what has arrived and sorts complete answers into events and replies; false when
    /// the server has gone.
    bool receive();
    bool pollFor(short events, Clock::time_point deadline);

    int fd_;
    bool broken_ = false;
    std::string input_;
    std::vector<std::string> partial_;
    std::deque<SsipEvent> events_;
    std::deque<SsipReply> replies_;
};

}  // namespace platform
