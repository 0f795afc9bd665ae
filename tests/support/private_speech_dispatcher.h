#pragma once
// A real speech-dispatcher of a test's (or a benchmark's) own: its own folder, socket and
// configuration, in a session of its own so that it, its output module and whatever the module
// started (in process groups of their own) are ended together. Its output module is either
// - paced: speech-dispatcher's generic module running a script that "speaks" each text for a
//   fixed time per character and writes to a log when it starts a text and when it has spoken
//   it whole, so that the timing is a person's and the log tells what a listener heard; or
// - espeak-ng: the module users have, writing its sound through ALSA into a file as fast as it
//   is made (so what it reports, not the time it takes, is what counts).
// Header-only: the benchmarks use it too.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

class PrivateSpeechDispatcher {
  public:
    enum class Module { Paced, EspeakNg };

    /// msPerCharacter: how long the paced module takes over each character of a text.
    explicit PrivateSpeechDispatcher(int msPerCharacter = 100, Module module = Module::Paced) {
        char pattern[] = "/tmp/ravik-spd-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            failure_ = "no temporary folder";
            return;
        }
        dir_ = pattern;
        namespace fs = std::filesystem;
        fs::create_directories(dir_ / "conf" / "modules");
        std::ofstream(dir_ / "conf" / "speechd.conf")
            << "LogLevel 1\nLogDir \"" << dir_.string() << "\"\nAudioOutputMethod \"alsa\"\n"
            << (module == Module::Paced
                    ? "AddModule \"paced\" \"sd_generic\" \"paced.conf\"\nDefaultModule paced\n"
                    : "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\nDefaultModule "
                      "espeak-ng\n")
            << "DefaultLanguage \"ja\"\n";
        std::ofstream(dir_ / "conf" / "modules" / "espeak-ng.conf") << "\n";
        std::ofstream(dir_ / "speak.sh")
            << "#!/bin/sh\n"
            << "printf '%s %s\\n' \"$2\" \"$3\" >> '" << voiceLogPath().string() << "'\n"
            << "printf 'start %s\\n' \"$1\" >> '" << moduleLogPath().string() << "'\n"
            << "n=$(printf %s \"$1\" | wc -m)\n"
            << "sleep \"$(awk \"BEGIN{print $n*" << msPerCharacter << "/1000}\")\"\n"
            << "printf 'whole %s\\n' \"$1\" >> '" << moduleLogPath().string() << "'\n";
        fs::permissions(dir_ / "speak.sh", fs::perms::owner_all);
        std::ofstream(dir_ / "conf" / "modules" / "paced.conf")
            << "GenericExecuteSynth \"" << (dir_ / "speak.sh").string() << " \\'$DATA\\' $RATE $VOLUME\"\n"
            << "GenericLanguage \"ja\" \"ja\" \"utf-8\"\nAddVoice \"ja\" \"MALE1\" \"ja\"\n";
        // The module insists on opening a sound device; ALSA's file plugin gives it one.
        std::ofstream(dir_ / "asoundrc") << "pcm.!default { type file slave.pcm \"null\" file \""
                                         << (dir_ / "sound.raw").string() << "\" format \"raw\" }\n";
        if (!fs::exists("/usr/share/alsa/alsa.conf")) {
            failure_ = "no ALSA configuration for the output module's sound device";
            return;
        }
        start();
    }
    ~PrivateSpeechDispatcher() {
        if (pid_ > 0) {
            kill(pid_, SIGCONT);
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        endSession();
        // A killed script may still finish the write it was in; the folder goes once it has.
        for (int attempt = 0; attempt < 50 && !dir_.empty() && std::filesystem::exists(dir_); ++attempt) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
            if (std::filesystem::exists(dir_)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }
    PrivateSpeechDispatcher(const PrivateSpeechDispatcher&) = delete;
    PrivateSpeechDispatcher& operator=(const PrivateSpeechDispatcher&) = delete;

    /// Empty when the server runs; otherwise why it does not.
    const std::string& failure() const { return failure_; }
    std::string socketPath() const { return (dir_ / "speechd.sock").string(); }

    /// The server stops answering (its output module goes on).
    void stop() { signalServer(SIGSTOP); }
    void resume() { signalServer(SIGCONT); }
    /// The server dies at once.
    void killServer() {
        if (signalServer(SIGKILL)) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    /// Where the espeak-ng module's sound goes: raw 16-bit mono samples at its rate, appended
    /// text after text.
    std::filesystem::path soundPath() const { return dir_ / "sound.raw"; }

    /// What the module did, a line each: "start <text>" and "whole <text>".
    std::vector<std::string> moduleLog() const { return lines(moduleLogPath()); }
    /// The module's rate and volume for each text, as "<rate> <volume>".
    std::vector<std::string> voiceLog() const { return lines(voiceLogPath()); }
    void clearLogs() {
        std::ofstream(moduleLogPath(), std::ios::trunc);
        std::ofstream(voiceLogPath(), std::ios::trunc);
    }
    /// Waits until the module's log holds the line; false after the timeout.
    bool waitForModuleLine(const std::string& line, std::chrono::milliseconds timeout) const {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& logged : moduleLog()) {
                if (logged == line) {
                    return true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

  private:
    static std::vector<std::string> lines(const std::filesystem::path& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path moduleLogPath() const { return dir_ / "module.log"; }
    std::filesystem::path voiceLogPath() const { return dir_ / "voice.log"; }

    /// Starts the server until one takes connections. speech-dispatcher 0.11 now and then hangs
    /// at start on a loaded machine, after loading its module and before it opens its socket
    /// (its main loop then waits for nothing), and never recovers: such a server is ended and
    /// another started. One that works takes connections within a fraction of a second.
    void start() {
        constexpr int ATTEMPTS = 3;
        for (int attempt = 1; attempt <= ATTEMPTS; ++attempt) {
            failure_.clear();
            if (startOnce(std::chrono::seconds(attempt == ATTEMPTS ? 20 : 5)) || pid_ <= 0) {
                return;
            }
            // Hung: ended with its module before the next one starts in the same folder.
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            endSession();
            std::error_code ignored;
            std::filesystem::remove(socketPath(), ignored);
            std::filesystem::remove(dir_ / "pid", ignored);
        }
    }

    /// One server; true once it takes connections, false (with the reason) when it ended or
    /// did not take them in time.
    bool startOnce(std::chrono::seconds patience) {
        const std::vector<std::string> arguments{"speech-dispatcher",
                                                 "-s",
                                                 "-t",
                                                 "0",
                                                 "-c",
                                                 "unix_socket",
                                                 "-S",
                                                 socketPath(),
                                                 "-C",
                                                 (dir_ / "conf").string(),
                                                 "-P",
                                                 (dir_ / "pid").string()};
        std::vector<char*> argv;
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view name(*entry);
            if (!name.starts_with("ALSA_CONFIG_PATH=") && !name.starts_with("SPEECHD_ADDRESS=")) {
                environment.emplace_back(*entry);
            }
        }
        environment.push_back("ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:" + (dir_ / "asoundrc").string());
        std::vector<char*> envp;
        for (auto& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);

        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (spawned != 0) {
            failure_ = "speech-dispatcher cannot be started (is the speech-dispatcher package installed?)";
            return false;
        }
        pid_ = pid;
        session_ = pid;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (!accepts() && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                failure_ = "speech-dispatcher ended at start (no generic output module?)";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!accepts()) {
            failure_ = "three speech-dispatchers in a row took no connections at start";
            return false;
        }
        return true;
    }

    /// Signals the server alone, never anything else (kill with a pid of −1 or 0 would).
    bool signalServer(int number) const { return pid_ > 0 && kill(pid_, number) == 0; }

    /// Ends every process of the server's session: its module and the module's scripts, which
    /// would otherwise write into the folder while it is being removed.
    void endSession() {
        if (session_ <= 0) {
            return;
        }
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream in(entry.path() / "stat");
            std::string stat;
            std::getline(in, stat);
            // After the command's closing parenthesis: state, parent, process group, session.
            const auto close = stat.rfind(')');
            if (close == std::string::npos) {
                continue;
            }
            std::istringstream fields(stat.substr(close + 1));
            std::string state;
            long parent = 0, group = 0, session = 0;
            if (fields >> state >> parent >> group >> session && session == session_) {
                kill(static_cast<pid_t>(std::stol(name)), SIGKILL);
            }
        }
        session_ = -1;
    }

    /// Whether the server takes a connection on its socket yet.
    bool accepts() const {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = socketPath();
        if (path.size() >= sizeof address.sun_path) {
            return false;
        }
        std::copy(path.begin(), path.end(), address.sun_path);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool connected =
            fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0) {
            close(fd);
        }
        return connected;
    }

    std::filesystem::path dir_;
    pid_t pid_ = -1;
    pid_t session_ = -1;
    std::string failure_;
};
