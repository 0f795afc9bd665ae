#pragma once
// A speech-dispatcher stand-in on a socket in a scratch folder, for the answers and faults a
// real server gives only now and then: the test reads the client's command lines and writes
// whatever answers and events it likes.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "tests/support/scratch_directory.h"

namespace test_support {

/// Listens on a socket in a scratch folder; accepts one client and hands back its descriptor.
class ScriptedServer {
  public:
    ScriptedServer() {
        path_ = (folder_.path() / "s.sock").string();
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
    }
    ~ScriptedServer() {
        if (client_ >= 0) {
            close(client_);
        }
        close(listener_);
    }
    const std::string& path() const { return path_; }
    void accept() { client_ = ::accept(listener_, nullptr, nullptr); }
    /// Reads one command line from the client, up to its line feed (the carriage return stays);
    /// empty once the client has gone.
    std::string readLine() {
        std::string line;
        char c = 0;
        while (::read(client_, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }
    void write(const std::string& bytes) {
        // A client that has gone fails the write rather than ending the test with SIGPIPE.
        ASSERT_EQ(::send(client_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    void hangUp() {
        close(client_);
        client_ = -1;
    }

  private:
    test_support::ScratchDirectory folder_;
    std::string path_;
    int listener_ = -1;
    int client_ = -1;
};

}  // namespace test_support
