// The speech-dispatcher protocol client against a scripted server on a socket of the test's
// own: answers and events split anywhere across reads, a server that never answers, one that
// hangs up.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/voice/ssip_connection.h"
#include "tests/speech/scripted_ssip_server.h"
#include "tests/support/scratch_directory.h"

namespace {

using namespace std::chrono_literals;
using platform::SsipConnection;
using platform::SsipEventKind;
using test_support::ScriptedServer;

// A thread plays the server while the test's own thread waits inside speak(). The pieces add up to
// an end event for message 41, the answer 225 with id 42, then a begin event for 42. The client
// has to put lines together across reads and tell events from the answer by their codes.
TEST(SsipConnection, RepliesAndEventsSplitAcrossReadsAreSortedApart) {
    ScriptedServer server;
    auto connection = SsipConnection::open(server.path());
    ASSERT_NE(connection, nullptr);
    server.accept();
    std::thread script([&] {
        EXPECT_EQ(server.readLine(), "SPEAK\r");
        server.write("230 OK RECEIVING DATA\r\n");
        EXPECT_EQ(server.readLine(), "..dot first\r");  // a leading dot is doubled
        EXPECT_EQ(server.readLine(), ".\r");
        // An event of an earlier message, then the answer, in pieces that cut lines anywhere.
        server.write("702-41\r\n70");
        // The pauses make it likely that each piece arrives in a read of its own; without them the
        // kernel could join the pieces and the cuts would go untested.
        std::this_thread::sleep_for(5ms);
        // This finishes the code 702 begun in the last piece, then stops inside the id: "225-4"
        // here and "2" next must give 42, not 4.
        server.write("2-7\r\n702 END\r\n225-4");
        std::this_thread::sleep_for(5ms);
        server.write("2\r\n225 OK MESS");
        std::this_thread::sleep_for(5ms);
        server.write("AGE QUEUED\r\n701-42\r\n701-7\r\n701 BEGIN\r\n");
    });
    const auto reply = connection->speak(".dot first", SsipConnection::Clock::now() + 2s);
    // Joined before the first ASSERT after it, because a failed ASSERT returns from the test and
    // destroying a thread that is still joinable ends the whole program.
    script.join();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->code, 225);
    // Only the text after "225-" is kept as a line; the closing "225 OK MESSAGE QUEUED" gives the
    // code.
    EXPECT_EQ(reply->lines, std::vector<std::string>{"42"});
    // This event came in ahead of the answer, so speak() must have set it aside. Its id is the
    // first of the two numbers, 41 and not 7.
    const auto ended = connection->takeEvent();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->kind, SsipEventKind::End);
    EXPECT_EQ(ended->messageId, 41u);
    // The begin came after the answer: it is kept, or read by the next wait.
    std::optional<platform::SsipEvent> begun = connection->takeEvent();
    if (!begun) {
        EXPECT_EQ(connection->waitForServer(-1, SsipConnection::Clock::now() + 1s),
                  SsipConnection::WaitResult::Readable);
        begun = connection->takeEvent();
    }
    ASSERT_TRUE(begun.has_value());
    EXPECT_EQ(begun->kind, SsipEventKind::Begin);
    EXPECT_EQ(begun->messageId, 42u);
}

TEST(SsipConnection, AServerThatDoesNotAnswerCostsTheDeadlineAndOneThatHangsUpIsGone) {
    ScriptedServer server;
    auto connection = SsipConnection::open(server.path());
    ASSERT_NE(connection, nullptr);
    server.accept();
    const auto start = SsipConnection::Clock::now();
    EXPECT_FALSE(connection->request("GET RATE", start + 100ms).has_value());
    const auto waited = SsipConnection::Clock::now() - start;
    // The lower bound shows that the client used its whole deadline; the upper one leaves 400 ms
    // for a slow machine.
    EXPECT_GE(waited, 100ms);
    EXPECT_LT(waited, 500ms);
    // Once a request has failed, the answers are out of step: the connection stays unusable.
    EXPECT_EQ(connection->waitForServer(-1, SsipConnection::Clock::now() + 10ms),
              SsipConnection::WaitResult::Gone);

    auto second = SsipConnection::open(server.path());
    ASSERT_NE(second, nullptr);
    server.accept();
    server.hangUp();
    EXPECT_EQ(second->waitForServer(-1, SsipConnection::Clock::now() + 1s), SsipConnection::WaitResult::Gone);
    EXPECT_FALSE(second->request("GET RATE", SsipConnection::Clock::now() + 1s).has_value());
}

TEST(SsipConnection, NoServerMeansNoConnection) {
    test_support::ScratchDirectory folder;
    EXPECT_EQ(SsipConnection::open((folder.path() / "none.sock").string()), nullptr);
    EXPECT_EQ(SsipConnection::open(""), nullptr);
    // A Unix socket address holds a path of about a hundred bytes, so 200 characters cannot fit
    // and must be refused, not cut short.
    EXPECT_EQ(SsipConnection::open(std::string(200, 'x')), nullptr);
}

}  // namespace

namespace {

TEST(SsipConnection, ReachesAServerOnALocalTcpPortByNumberButLooksNoNameUp) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    // The port was left at zero, so bind() picked a free one; it is read back here for the client
    // to use.
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const auto port = ntohs(address.sin_port);

    auto connection = SsipConnection::open(platform::SsipAddress{{}, "localhost", port});
    ASSERT_NE(connection, nullptr);
    // The connection is already waiting in the listen queue, which is why open() could succeed
    // before this call on the same thread.
    const int client = accept(listener, nullptr, nullptr);
    ASSERT_GE(client, 0);
    std::thread script([&] {
        // Zeroed and read one byte short of its size, so the command is always a terminated string
        // for the comparison.
        char command[64] = {};
        EXPECT_GT(read(client, command, sizeof command - 1), 0);
        EXPECT_STREQ(command, "GET RATE\r\n");
        const std::string answer = "251-0\r\n251 OK GET RETURNED\r\n";
        EXPECT_EQ(write(client, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
    });
    const auto reply = connection->request("GET RATE", SsipConnection::Clock::now() + 2s);
    script.join();
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->code, 251);
    EXPECT_EQ(reply->lines, std::vector<std::string>{"0"});
    close(client);
    close(listener);

    EXPECT_EQ(SsipConnection::open(platform::SsipAddress{{}, "speech.example", port}), nullptr);
}

}  // namespace
