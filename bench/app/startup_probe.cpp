// The real program, started as ravik is, except that its first speak request (the title) is
// reported by writing one byte to the file descriptor named in RAVIK_PROBE_FD, after which the
// probe stops at once. The benchmark measures from just before it starts the probe.

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "app/ravik.h"
#include "app/service_objects.h"
#include "platform/program_directory.h"
#include "programs/ravik/real_machine.h"

namespace {

/// Passes everything to the real driver and reports the first utterance.
class ProbeDriver final : public platform::SpeechDriver {
public:
    ProbeDriver(platform::SpeechDriver& real, int fd) : real_(real), fd_(fd) {}
    bool detect() override { return real_.detect(); }
    std::uint8_t queryMode(std::uint8_t mode) override { return real_.queryMode(mode); }
    void setMode(std::uint8_t mode, std::uint8_t value) override { real_.setMode(mode, value); }
    void speak(std::string_view text) override {
        real_.speak(text);
        const char done = 1;
        [[maybe_unused]] const auto written = ::write(fd_, &done, 1);
        std::_Exit(0);
    }

private:
    platform::SpeechDriver& real_;
    int fd_;
};

}  // namespace

int main(int /*argc*/, char** argv) {
    const char* fdText = std::getenv("RAVIK_PROBE_FD");
    if (fdText == nullptr) {
        return 2;
    }
    try {
        RealMachine hardware;
        ProbeDriver probe(hardware.speech->driver(), std::atoi(fdText));
        platform::Machine machine = hardware.machine(probe);
        ServiceObjects services(machine);
        Ravik program(machine);
        program.run(executablePath(argv[0]));
    } catch (...) {
        return 1;
    }
    return 1;
}
