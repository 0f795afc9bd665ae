// ravik-headless: the whole program on the headless machine, driven by a key script, with a
// transcript of what it showed, said and sounded on standard output.
//
//     ravik-headless [--no-speech] [--high-contrast] SCRIPT      (SCRIPT may be - for standard input)
//
// Exit status: 0 when the program ended by itself, 3 when it waited for a key after the script
// was used up, 2 for a script error, 1 for anything else.

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "app/input_observer.h"
#include "app/ravik.h"
#include "app/service_objects.h"
#include "display/display_observer.h"
#include "platform/event_pump.h"
#include "platform/headless/headless_machine.h"
#include "platform/program_directory.h"
#include "platform/run_state.h"
#include "programs/headless/script.h"
#include "programs/headless/script_runner.h"
#include "programs/headless/transcript.h"

namespace {

constexpr int EXIT_ENDED = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_SCRIPT_ERROR = 2;
constexpr int EXIT_WAITING_FOR_INPUT = 3;

int usage() {
    std::fprintf(stderr, "usage: ravik-headless [--no-speech] [--high-contrast] SCRIPT   (SCRIPT may be - for standard input)\n");
    return EXIT_SCRIPT_ERROR;
}

/// Keeps an observer installed for as long as this lives.
template <typename Observer>
class Installed {
public:
    Installed(void (*install)(Observer*), Observer* observer) : install_(install) { install_(observer); }
    ~Installed() { install_(nullptr); }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

private:
    void (*install_)(Observer*);
};

}  // namespace

int main(int argc, char** argv) {
    bool speechPresent = true;
    settings::ColourSet colours = settings::ColourSet::Classic;
    std::string scriptName;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--no-speech") {
            speechPresent = false;
        } else if (arg == "--high-contrast") {
            colours = settings::ColourSet::HighContrast;
        } else if (scriptName.empty()) {
            scriptName = arg;
        } else {
            return usage();
        }
    }
    if (scriptName.empty()) {
        return usage();
    }

    std::vector<runner::ScriptStep> steps;
    try {
        std::ifstream file;
        if (scriptName != "-") {
            file.open(scriptName);
            if (!file) {
                std::fprintf(stderr, "ravik-headless: %s: cannot open\n", scriptName.c_str());
                return EXIT_SCRIPT_ERROR;
            }
        }
        steps = runner::parseScript(scriptName == "-" ? std::cin : file);
    } catch (const runner::ScriptError& error) {
        std::fprintf(stderr, "ravik-headless: %s: %s\n", scriptName.c_str(), error.what());
        return EXIT_SCRIPT_ERROR;
    }

    const platform::RunState run;
    platform::HeadlessMachine hardware(speechPresent);
    runner::Transcript transcript(std::cout, hardware.log);
    const Installed<DisplayObserver> drawing(&setDisplayObserver, &transcript);
    const Installed<InputObserver> input(&setInputObserver, &transcript);
    runner::ScriptRunner script(std::move(steps), hardware);
    hardware.keys.setWaitHook([&script](platform::HeadlessKeyboard&) { script.deliverNextKey(); });

    platform::Machine machine = hardware.machine();
    try {
        {
            ServiceObjects services(machine);
            Ravik program(machine, colours);
            program.run(executablePath(argv[0]));
        }
        script.finish();
        transcript.end("exit");
        return EXIT_ENDED;
    } catch (const platform::PowerOff&) {
        if (script.usedUp()) {
            transcript.end("input");
            return EXIT_WAITING_FOR_INPUT;
        }
        std::fprintf(stderr, "ravik-headless: the machine was switched off\n");
    } catch (const std::exception& error) {
        transcript.catchUp();
        std::fprintf(stderr, "ravik-headless: %s\n", error.what());
    } catch (...) {
        transcript.catchUp();
        std::fprintf(stderr, "ravik-headless: the program ended with an unexpected exception\n");
    }
    std::cout.flush();
    return EXIT_FAILED;
}
