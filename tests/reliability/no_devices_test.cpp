// The real program where the machine lacks a device: without a display it stops at once with
// one line on standard error and a failure status; without a sound device (and so without the
// embedded speech engine, which speaks through it) and without a speech server it starts and
// keeps running in silence.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scratch_directory.h"

namespace {

struct Started {
    pid_t pid;
    int stderrPipe;
};

/// Starts the program in the current directory with these variables set, or unset where the
/// value is empty (and DISPLAY unset).
Started start(const std::vector<std::pair<std::string, std::string>>& variables) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {-1, -1};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        for (const auto& [name, value] : variables) {
            if (value.empty()) {
                ::unsetenv(name.c_str());
            } else {
                ::setenv(name.c_str(), value.c_str(), 1);
            }
        }
        ::execl(RAVIK_BINARY, RAVIK_BINARY, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

/// Waits up to the limit; the exit status, or nothing while it still runs.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= end) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

/// How a started program ended: its exit status (nothing when it was still running at the
/// limit and had to be stopped with the signal) and everything it wrote on standard error.
struct Ended {
    std::optional<int> status;
    std::string message;
};

Ended waitOrStop(const Started& program, std::chrono::milliseconds limit, int signal) {
    Ended ended{waitFor(program.pid, limit), {}};
    if (!ended.status) {
        ::kill(program.pid, signal);
        ::waitpid(program.pid, nullptr, 0);
    }
    ended.message = readAll(program.stderrPipe);
    return ended;
}

std::size_t lineCount(const std::string& text) {
    std::size_t lines = 0;
    for (const char c : text) {
        lines += c == '\n' ? 1 : 0;
    }
    return lines;
}

class NoDevicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (ScratchDirectory::dataDirectory().empty()) {
            GTEST_SKIP() << "RAVIK_DATA_DIR is not set (ctest sets it to the built data folder)";
        }
        directory_.emplace();
        ASSERT_GT(directory_->copyShippedData(), 0);
    }
    std::optional<ScratchDirectory> directory_;
};

TEST_F(NoDevicesTest, WithoutADisplayItStopsWithOneLineAndAFailureStatus) {
    const Started program =
        start({{"SDL_VIDEODRIVER", "no-such-video-driver"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_GT(program.pid, 0);
    const auto [status, message] = waitOrStop(program, std::chrono::seconds(20), SIGKILL);
    ASSERT_TRUE(status.has_value()) << "still running without a display";
    EXPECT_NE(*status, 0);
    EXPECT_LT(*status, 128) << "it died of a signal";
    EXPECT_EQ(lineCount(message), 1u) << message;
    EXPECT_TRUE(message.starts_with("ravik: ")) << message;
}

TEST_F(NoDevicesTest, WithNoDisplayAtAllItDoesNotRunInvisiblyButStopsWithOneLine) {
    // No display and no driver named: SDL would fall back to a driver that shows nothing. No
    // sound card either (a card name ALSA cannot find), as on a server.
    const Started program = start({{"SDL_VIDEODRIVER", ""},
                                   {"SDL_AUDIODRIVER", "alsa"},
                                   {"ALSA_CARD", "ravik-no-such-card"},
                                   {"SPEECHD_ADDRESS", "unix_socket:/nonexistent/ravik-speechd.sock"}});
    ASSERT_GT(program.pid, 0);
    const auto [status, message] = waitOrStop(program, std::chrono::seconds(20), SIGKILL);
    ASSERT_TRUE(status.has_value()) << "still running without a display";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(lineCount(message), 1u) << message;
    EXPECT_NE(message.find("ravik: cannot open the RAVIK window"), std::string::npos) << message;
}

TEST_F(NoDevicesTest, UnderAJapaneseLocaleTheLineIsInJapanese) {
    if (std::system("locale -a 2>/dev/null | grep -qi '^ja_JP.utf-\\?8$'") != 0) {
        GTEST_SKIP() << "the ja_JP.UTF-8 locale is not installed (scripts/install-deps.sh --test makes it)";
    }
    const Started program = start({{"SDL_VIDEODRIVER", ""},
                                   {"SDL_AUDIODRIVER", "dummy"},
                                   {"LC_ALL", ""},
                                   {"LANGUAGE", ""},
                                   {"LANG", "ja_JP.UTF-8"}});
    ASSERT_GT(program.pid, 0);
    const auto [status, message] = waitOrStop(program, std::chrono::seconds(20), SIGKILL);
    ASSERT_TRUE(status.has_value()) << "still running without a display";
    EXPECT_EQ(*status, 1);
    EXPECT_EQ(lineCount(message), 1u) << message;
    EXPECT_TRUE(message.starts_with("ravik: RAVIK のウィンドウを開けません: ディスプレイがありません"))
        << message;
}

TEST_F(NoDevicesTest, WithoutASoundCardAlsaSaysNothingAndTheProgramOneLineAtMost) {
    const Started program = start({{"SDL_VIDEODRIVER", "dummy"},
                                   {"SDL_AUDIODRIVER", "alsa"},
                                   {"ALSA_CARD", "ravik-no-such-card"},
                                   {"SPEECHD_ADDRESS", "unix_socket:/nonexistent/ravik-speechd.sock"}});
    ASSERT_GT(program.pid, 0);
    const auto [early, message] = waitOrStop(program, std::chrono::milliseconds(1500), SIGTERM);
    ASSERT_FALSE(early.has_value()) << "it ended with status " << *early << ": " << message;
    EXPECT_EQ(message.find("ALSA lib"), std::string::npos) << message;
    EXPECT_LE(lineCount(message), 1u) << message;
}

TEST_F(NoDevicesTest, WithoutSoundOrSpeechItRunsOnSilently) {
    const Started program = start({{"SDL_VIDEODRIVER", "dummy"},
                                   {"SDL_AUDIODRIVER", "no-such-audio-driver"},
                                   {"SPEECHD_ADDRESS", "unix_socket:/nonexistent/ravik-speechd.sock"}});
    ASSERT_GT(program.pid, 0);
    const auto [early, message] = waitOrStop(program, std::chrono::milliseconds(1500), SIGTERM);
    ASSERT_FALSE(early.has_value()) << "it ended with status " << *early << ": " << message;
    // A missing device may be named once, on one line of its own.
    EXPECT_LE(lineCount(message), 1u) << message;
}

}  // namespace
