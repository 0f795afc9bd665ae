#pragma once
// A real PulseAudio server of a test's own, as most desktops run one: its own folder and socket,
// one sink that plays nowhere (48 kHz mono float, so nothing is converted on the way), and a
// recorder of what that sink plays, read from its monitor into a file. Both processes are
// ended with the object.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"

namespace test_support {

class PrivatePulseServer {
  public:
    PrivatePulseServer() {
        char pattern[] = "/tmp/ravik-pulse-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            failure_ = "no temporary folder";
            return;
        }
        dir_ = pattern;
        if (::access("/usr/bin/pulseaudio", X_OK) != 0 || ::access("/usr/bin/parec", X_OK) != 0) {
            failure_ = "PulseAudio (pulseaudio, pulseaudio-utils) is not installed here";
            return;
        }
        server_ = spawn({"/usr/bin/pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                         "--use-pid-file=no", "--disable-shm=yes", "--log-target=stderr", "-L",
                         "module-null-sink sink_name=ravik rate=48000 format=float32le channels=1 "
                         "sink_properties=device.description=Test-Headset",
                         "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socketPath()},
                        dir_ / "server.log", dir_ / "server.log");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!accepting() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!accepting()) {
            failure_ = "the PulseAudio server did not start (see its log)";
        }
    }
    ~PrivatePulseServer() {
        stopRecording();
        end(server_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    /// Adds a second sink that plays nowhere, and makes it the server's default: what is
    /// recorded (the first sink, called "ravik" and described as "Test-Headset") is then only
    /// what was asked to play there by name. False when pactl failed.
    bool addDefaultSinkElsewhere() const {
        const std::string server = "--server=" + address();
        return runProgram("/usr/bin/pactl",
                          {server, "load-module", "module-null-sink", "sink_name=elsewhere"})
                       .status == 0 &&
               runProgram("/usr/bin/pactl", {server, "set-default-sink", "elsewhere"}).status == 0;
    }

    /// Empty when the server runs; otherwise why it does not.
    const std::string& failure() const { return failure_; }
    std::string socketPath() const { return (dir_ / "native").string(); }
    /// What a client puts in PULSE_SERVER.
    std::string address() const { return "unix:" + socketPath(); }

    /// The server dies at once.
    void killServer() {
        if (server_ > 0) {
            kill(server_, SIGKILL);
            waitpid(server_, nullptr, 0);
            server_ = -1;
        }
    }

    /// The server stops (SIGSTOP) as a hung one would, its socket still open; or goes on.
    void stopServer(bool stopped) {
        if (server_ > 0) {
            kill(server_, stopped ? SIGSTOP : SIGCONT);
        }
    }

    /// Records what the sink plays, as 48 kHz mono float, until stopRecording: into
    /// recordingPath(), or into the file or FIFO given, handed over every latencyMs.
    void startRecording(const std::filesystem::path& into = {}, int latencyMs = 10) {
        recorder_ = spawn(
            {"/usr/bin/parec", "--server=" + address(), "-d", "ravik.monitor", "--raw", "--format=float32le",
             "--rate=48000", "--channels=1", "--latency-msec=" + std::to_string(latencyMs)},
            into.empty() ? recordingPath() : into, dir_ / "recorder.log");
    }
    void stopRecording() { end(recorder_); }
    std::filesystem::path recordingPath() const { return dir_ / "played.raw"; }

  private:
    pid_t spawn(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                const std::filesystem::path& log) const {
        std::vector<char*> argv;
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const std::string home = "HOME=" + dir_.string();
        const std::string runtime = "XDG_RUNTIME_DIR=" + dir_.string();
        std::vector<char*> env{const_cast<char*>(home.c_str()), const_cast<char*>(runtime.c_str()),
                               const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    static void end(pid_t& pid) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
    bool accepting() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath().c_str(), sizeof(address.sun_path) - 1);
        const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
        ::close(fd);
        return connected;
    }

    std::filesystem::path dir_;
    std::string failure_;
    pid_t server_ = -1;
    pid_t recorder_ = -1;
};

}  // namespace test_support
