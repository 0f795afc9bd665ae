// The stderr route of the diagnostic lines: whole lines in one write each, whoever reports them
// and however many at once, and a reporter that never waits for a reader that does not read.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/stderr_diagnostics.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Both ends of a pipe, closed with this object.
struct Pipe {
    Pipe() { EXPECT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0); }
    ~Pipe() {
        for (const int end : ends) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int readEnd() const { return ends[0]; }
    int writeEnd() const { return ends[1]; }
    void closeWriteEnd() {
        ::close(ends[1]);
        ends[1] = -1;
    }
    std::array<int, 2> ends{-1, -1};
};

/// Everything until the write end is closed.
std::string readAll(int descriptor) {
    std::string text;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
        if (got <= 0) {
            return text;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

TEST(StderrDiagnostics, LinesFromManyThreadsAtOnceComeOutWholeAndEachThreadsInItsOrder) {
    constexpr int THREADS = 8;
    constexpr int LINES = 400;
    // Long enough that two writes in pieces would show, short of a pipe's atomic write size.
    const std::string payload(300, 'x');
    Pipe pipe;
    std::string written;
    std::thread reader([&] { written = readAll(pipe.readEnd()); });
    {
        platform::StderrDiagnostics diagnostics(pipe.writeEnd());
        std::vector<std::thread> reporters;
        for (int thread = 0; thread < THREADS; ++thread) {
            reporters.emplace_back([&, thread] {
                for (int line = 0; line < LINES; ++line) {
                    diagnostics.report(std::to_string(thread) + " " + std::to_string(line) + " " + payload);
                }
            });
        }
        for (std::thread& reporter : reporters) {
            reporter.join();
        }
        // Going out of scope writes out whatever is still waiting.
    }
    pipe.closeWriteEnd();
    reader.join();

    std::map<int, int> nextLineOf;
    std::size_t start = 0;
    int lines = 0;
    while (start < written.size()) {
        const std::size_t end = written.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "a line without its end";
        const std::string line = written.substr(start, end - start);
        start = end + 1;
        ++lines;
        ASSERT_TRUE(line.starts_with("ravik: ")) << line.substr(0, 40);
        ASSERT_TRUE(line.ends_with(" " + payload)) << "a line broken into by another: " << line.substr(0, 40);
        const std::size_t space = line.find(' ', 7);
        const int thread = std::stoi(line.substr(7, space - 7));
        const int number = std::stoi(line.substr(space + 1));
        EXPECT_EQ(number, nextLineOf[thread]) << "thread " << thread << "'s lines out of order";
        nextLineOf[thread] = number + 1;
    }
    EXPECT_EQ(lines, THREADS * LINES) << "lines lost";
}

TEST(StderrDiagnostics, AReporterNeverWaitsForAReaderThatDoesNotReadAndWhatCannotWaitIsDropped) {
    Pipe pipe;
    // The pipe is full from the start: every write to it blocks until someone reads.
    const int flags = ::fcntl(pipe.writeEnd(), F_GETFL);
    ASSERT_EQ(::fcntl(pipe.writeEnd(), F_SETFL, flags | O_NONBLOCK), 0);
    const std::string filler(4096, 'f');
    std::size_t filled = 0;
    while (::write(pipe.writeEnd(), filler.data(), filler.size()) > 0) {
        filled += filler.size();
    }
    ASSERT_EQ(::fcntl(pipe.writeEnd(), F_SETFL, flags), 0);
    std::string drained;
    std::thread reader;
    {
        platform::StderrDiagnostics diagnostics(pipe.writeEnd());
        // As an audio thread reports, with the line before it stuck in the writer.
        const auto start = Clock::now();
        for (std::size_t line = 0; line < platform::StderrDiagnostics::MAX_WAITING_LINES + 500; ++line) {
            diagnostics.report("the sound device went away; no sound from now on");
        }
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100)) << "reporting waited for the reader";
        // The reader comes back: what was reported reaches it before the route goes.
        reader = std::thread([&] { drained = readAll(pipe.readEnd()); });
    }
    pipe.closeWriteEnd();
    reader.join();
    ASSERT_EQ(drained.substr(0, filled), std::string(filled, 'f'));
    const std::string line = "ravik: the sound device went away; no sound from now on\n";
    const std::string reported = drained.substr(filled);
    ASSERT_EQ(reported.size() % line.size(), 0u) << "a line cut short";
    for (std::size_t at = 0; at < reported.size(); at += line.size()) {
        ASSERT_EQ(reported.compare(at, line.size(), line), 0) << "at byte " << at;
    }
    // The lines waiting (and one the writer held when the pipe was full) are written; the rest
    // were dropped rather than held without end.
    const std::size_t lines = reported.size() / line.size();
    EXPECT_GE(lines, platform::StderrDiagnostics::MAX_WAITING_LINES);
    EXPECT_LE(lines, platform::StderrDiagnostics::MAX_WAITING_LINES + 1);
}

// A parent that keeps the pipe open but never reads it again: the program still ends.
TEST(StderrDiagnostics, AReaderThatNeverReadsAgainHoldsUpTheEndABoundedTimeOnly) {
    Pipe pipe;
    const int flags = ::fcntl(pipe.writeEnd(), F_GETFL);
    ASSERT_EQ(::fcntl(pipe.writeEnd(), F_SETFL, flags | O_NONBLOCK), 0);
    const std::string filler(4096, 'f');
    while (::write(pipe.writeEnd(), filler.data(), filler.size()) > 0) {
    }
    ASSERT_EQ(::fcntl(pipe.writeEnd(), F_SETFL, flags), 0);
    Clock::time_point stopping;
    {
        platform::StderrDiagnostics diagnostics(pipe.writeEnd());
        diagnostics.report("a level could not be saved");
        stopping = Clock::now();
    }
    const auto held = Clock::now() - stopping;
    EXPECT_GE(held, platform::StderrDiagnostics::GIVE_UP_AFTER_STOP - std::chrono::milliseconds(200))
        << "gave up on the reader without waiting for it";
    EXPECT_LT(held, platform::StderrDiagnostics::GIVE_UP_AFTER_STOP + std::chrono::seconds(2));
}

// A terminal closed under a running program leaves its standard error a pipe nobody reads: the
// line is lost, the program (a lesson in progress) must not be killed for it.
TEST(StderrDiagnostics, AClosedReaderCostsTheLineNotTheProgram) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::array<int, 2> ends{};
        if (::pipe(ends.data()) != 0) {
            ::_exit(2);
        }
        ::close(ends[0]);
        {
            platform::StderrDiagnostics diagnostics(ends[1]);
            diagnostics.report("nobody reads this");
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
}

}  // namespace
