// ravik-headless: the whole program on the headless machine, driven by a key script, with a
// transcript of what it showed, said and sounded on standard output.
//
//     ravik-headless [--no-speech] [--braille] [--learner NAME] SCRIPT      (SCRIPT may be - for standard
//     input) ravik-headless --help | --version
//
// With --braille, what is said is also written to the display of the BrlAPI server that
// $BRLAPI_HOST names (by default the local brltty), as the real program does.
//
// Exit status: 0 when the program ended by itself, 3 when it waited for a key after the script
// was used up, 2 for a script error, 1 for anything else.

#include <charconv>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/input_observer.h"
#include "app/lesson_check_messages.h"
#include "app/ravik.h"
#include "app/service_objects.h"
#include "cli/file_size_limit.h"
#include "cli/standard_options.h"
#include "devices/braille/braille_service.h"
#include "devices/braille/braille_wiring.h"
#include "devices/headless/headless_machine.h"
#include "display/bgi.h"
#include "display/display_observer.h"
#include "display/outline/outline_font.h"
#include "display/outline/outline_frame_painter.h"
#include "display/outline/text_layer.h"
#include "keyboard/keyboard_profile.h"
#include "learners/learner_name.h"
#include "platform/event_pump.h"
#include "platform/program_directory.h"
#include "platform/run_state.h"
#include "platform/translation.h"
#include "programs/headless/script.h"
#include "programs/headless/script_runner.h"
#include "programs/headless/transcript.h"
#include "settings/setting_entries.h"

namespace {

constexpr int EXIT_ENDED = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_SCRIPT_ERROR = 2;
constexpr int EXIT_WAITING_FOR_INPUT = 3;

// Built anew on each call, so that tr runs after main has set up the translations; a constant at
// namespace scope would be filled in before that.
cli::Program program() {
    return {"ravik-headless",
            tr("Usage: ravik-headless [--no-speech] [--braille] [--learner NAME] [--glyphs bitmap|outline]\n"
               "                      [--screen-size WIDTHxHEIGHT] [--colours classic|high-contrast]\n"
               "                      [--magnified-key on|off] [--keyboard pc98|jis|us] SCRIPT\n"
               "Runs RAVIK without a window, sound or speech device, pressing the keys of SCRIPT\n"
               "(- for standard input), and writes a transcript of what it showed, said and\n"
               "sounded to standard output.\n"
               "\n"
               "  --no-speech   run as on a machine without a speech engine\n"
               "  --braille     also write what is said to the braille display of the BrlAPI\n"
               "                server that BRLAPI_HOST names (by default the local brltty)\n"
               "  --learner NAME  keep the levels and history of this learner\n"
               "  --glyphs bitmap|outline  how the text is drawn (bitmap); with outline the\n"
               "                snapshots are painted at the screen size\n"
               "  --screen-size WIDTHxHEIGHT  the outline snapshots' size (1280x800)\n"
               "  --colours classic|high-contrast  the colour set (classic)\n"
               "  --magnified-key on|off  the key panel's single key half the screen tall (off)\n"
               "  --keyboard KEYBOARD  the learner's keyboard, pc98 (the default: scripts are runs\n"
               "                on the PC-9801 keyboard), jis or us; keys given by code (0x57) are\n"
               "                that keyboard's\n"
               "  --help        show this help and exit\n"
               "  --version     show the version and exit\n"
               "\n"
               "Exit status: 0 the program ended by itself, 3 it waited for a key after the\n"
               "script was used up, 2 a wrong option or script error, 1 anything else.\n")};
}

/// Keeps an observer installed for as long as this lives.
template <typename Observer>
class Installed {
  public:
    // The setter is a plain function holding one observer, and the destructor installs null, not
    // the observer that was there before. Two of these with the same setter must therefore not
    // overlap: the end of the inner one would leave the outer one without its observer.
    Installed(void (*install)(Observer*), Observer* observer) : install_(install) { install_(observer); }
    ~Installed() { install_(nullptr); }
    // A copy would clear the observer when it went away, while the first object still counted on
    // it.
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

  private:
    void (*install_)(Observer*);
};

}  // namespace

int main(int argc, char** argv) {
    // Comes before the first use of tr, which the help text and the messages below need.
    cli::initTranslations("ravik-headless", argv[0]);
    cli::failWritesPastFileSizeLimit();
    // A value here is the exit status of a run that is already over, so nothing further is set up
    // for it.
    if (const auto done = cli::answerHelpOrVersion(program(), argc, argv)) {
        return *done;
    }
    // The start-up check writes ravik.log in the teacher's language.
    cli::bindMessageDomain(lesson_check::MESSAGE_DOMAIN, argv[0]);
    // The program's own messages (a level that cannot be saved) read as RAVIK writes them.
    cli::bindMessageDomain(cli::RAVIK_TEXT_DOMAIN, argv[0]);
    bool speechPresent = true;
    bool braille = false;
    // Set by a bare --, after which every argument is taken as the script name, even one that
    // starts with a dash.
    bool optionsEnded = false;
    std::string scriptName;
    settings::Settings settings;
    // The runner draws as the golden screens were taken unless told otherwise.
    settings.glyphs = settings::Glyphs::Bitmap;
    int screenWidth = 1280;
    int screenHeight = 800;
    // An option with a value is matched only when another argument follows it. A --learner at the
    // very end therefore drops through to the unknown-option branch, and argv is not read past its
    // last argument.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--no-speech") {
            speechPresent = false;
        } else if (!optionsEnded && arg == "--braille") {
            braille = true;
        } else if (!optionsEnded && arg == "--learner" && i + 1 < argc) {
            // The next argument is the value whatever it looks like, and moving i here keeps the
            // loop from reading it again as an option or a script.
            settings.learner = argv[++i];
            if (const auto problem = learners::checkLearnerName(settings.learner);
                problem != learners::NameProblem::NONE) {
                std::fprintf(stderr, "ravik-headless: --learner %s: %s\n", settings.learner.c_str(),
                             trRavik(learners::describeNameProblem(problem)));
                return EXIT_SCRIPT_ERROR;
            }
        } else if (!optionsEnded && arg == "--keyboard" && i + 1 < argc) {
            const auto keyboard = platform::keyboardKindNamed(argv[++i]);
            if (!keyboard) {
                return cli::usageError(program(), tr("--keyboard takes pc98, jis or us"));
            }
            settings.keyboard = keyboard::settingNaming(*keyboard);
        } else if (!optionsEnded && (arg == "--glyphs" || arg == "--colours" || arg == "--magnified-key") &&
                   i + 1 < argc) {
            const settings::SettingEntry* entry = settings::findSettingByOption(arg);
            if (!entry->assign(settings, argv[i + 1])) {
                return cli::usageError(
                    program(), std::string(arg) + " " + argv[i + 1] + ": " + trShared(entry->expected));
            }
            // Moved on only now, because both the assignment and its error message read the value
            // at i + 1.
            ++i;
        } else if (!optionsEnded && arg == "--screen-size" && i + 1 < argc) {
            const std::string_view size = argv[++i];
            // The first x splits the size: 1280x800 gives 1280 and 800, while 1280x800x2 leaves
            // 800x2 as the height, which is refused.
            const std::size_t x = size.find('x');
            int width = 0;
            int height = 0;
            const auto number = [](std::string_view text, int& value) {
                // from_chars stops without an error at the first character it cannot use, so the
                // end is compared as well: 800px stops at p and is refused. A minus sign is read,
                // but the lower bound of 64 refuses the result.
                const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
                return error == std::errc{} && end == text.data() + text.size() && value >= 64 &&
                       value <= 8192;
            };
            if (x == std::string_view::npos || !number(size.substr(0, x), width) ||
                !number(size.substr(x + 1), height)) {
                return cli::usageError(program(), "--screen-size " + std::string(size) + ": " +
                                                      tr("WIDTHxHEIGHT, each from 64 to 8192"));
            }
            screenWidth = width;
            screenHeight = height;
        } else if (!optionsEnded && arg.starts_with("-") && arg != "-") {
            // A lone - is kept out of this branch, so that it can go on to become the script name
            // that stands for standard input.
            return cli::unknownOption(program(), arg);
        } else if (scriptName.empty()) {
            scriptName = arg;
        } else {
            return cli::usageError(program(), tr("only one script can be given"));
        }
    }
    if (scriptName.empty()) {
        return cli::usageError(program(), tr("no script given"));
    }

    // The whole script is checked before anything runs, then read again step by step as the run
    // goes, so that no script is ever held in memory whole. Standard input is kept as text for
    // the second reading.
    std::ifstream file;
    std::istringstream standardInput;
    std::istream* script = &file;
    if (scriptName == "-") {
        standardInput.str(
            std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()));
        script = &standardInput;
    } else {
        file.open(scriptName);
        if (!file) {
            std::fprintf(stderr, tr("ravik-headless: %s: cannot open\n"), scriptName.c_str());
            return EXIT_SCRIPT_ERROR;
        }
    }
    try {
        runner::ScriptReader check(*script);
        // The steps are dropped: this pass is run only for the ScriptError that next throws at the
        // first bad line. Nothing of the machine exists yet, so a bad script ends without any
        // transcript.
        while (check.next()) {
        }
    } catch (const runner::ScriptError& error) {
        std::fprintf(stderr, "ravik-headless: %s: %s\n", scriptName.c_str(), error.what());
        return EXIT_SCRIPT_ERROR;
    }
    // The first pass read to the end and left the stream in a failed state, in which seekg would
    // do nothing. The state is cleared first, then the position is set, and the test below catches
    // an input that cannot be rewound, such as a named pipe.
    script->clear();
    script->seekg(0);
    if (!*script) {
        std::fprintf(stderr, tr("ravik-headless: %s: cannot read it a second time\n"), scriptName.c_str());
        return EXIT_SCRIPT_ERROR;
    }
    // A fresh reader, because the checking one has carried its line number and lock state to the
    // end of the script. This one starts again at the first line with caps and kana off, as the
    // check did.
    runner::ScriptReader steps(*script);

    const platform::RunState run;
    platform::HeadlessMachine hardware(speechPresent);
    hardware.keys.setKeyboard(keyboard::keyboardNamedBy(settings.keyboard));
    // The order of declarations matters from here on, as destruction runs backwards: the observers
    // are removed before the transcript they point to goes away, and the transcript goes before
    // the hardware whose log it was given.
    runner::Transcript transcript(std::cout, hardware.log);
    const Installed<DisplayObserver> drawing(&setDisplayObserver, &transcript);
    const Installed<InputObserver> input(&setInputObserver, &transcript);
    // The player pulls its steps through this call, one at a time, while the program runs. The
    // lambda holds a reference, so the reader and the stream under it have to outlive the player.
    runner::ScriptRunner player([&steps] { return steps.next(); }, hardware);
    // The font, the layer and the painter are declared outside the branch because the painter is
    // built from the other two and the player and bgi keep being used after it. They stay empty in
    // a bitmap run.
    std::unique_ptr<display::OutlineFont> outlineFont;
    display::TextLayer textLayer;
    std::optional<display::OutlineFramePainter> painter;
    if (settings.glyphs == settings::Glyphs::Outline) {
        auto font = display::OutlineFont::open(display::defaultOutlineFontFiles());
        if (!font) {
            std::fprintf(stderr, "ravik-headless: %s\n", font.failure().message.c_str());
            return EXIT_FAILED;
        }
        outlineFont = std::move(font).value();
        painter.emplace(*outlineFont, textLayer);
        // The drawing code and the painter are given the same layer object; with two different
        // ones the painter would not see the text that was drawn.
        bgi::settextlayer(&textLayer);
        player.paintSnapshotsWith(&*painter, screenWidth, screenHeight);
    }
    // These hooks are how the script gets into the program: a wait for a key asks the player for
    // the next key, while a mere look whether one is there goes to deliverEarlyKey, for keys
    // marked with the early command.
    hardware.keys.setWaitHook([&player](platform::HeadlessKeyboard&) { player.deliverNextKey(); });
    hardware.keys.setPollHook([&player](platform::HeadlessKeyboard&) { player.deliverEarlyKey(); });

    const platform::Machine plain = hardware.machine();
    // Built before the program's objects, so the line is written out after they are gone.
    const std::unique_ptr<platform::BrlapiBrailleOutput> brailleOutput = platform::makeBrailleOutput(braille);
    platform::BrailleWiring brailleWiring;
    // The wiring gets a bare pointer and ownership stays with brailleOutput, which is declared
    // earlier and so is destroyed after the wiring.
    platform::Machine machine = brailleWiring.machine(plain, brailleOutput.get());
    try {
        {
            // The inner block ends the life of the program and then of its services before the
            // player is finished and the transcript closed, so whatever their destructors still do
            // comes ahead of the end line.
            ServiceObjects services(machine);
            Ravik program(machine, settings);
            if (const auto ran = program.run(executablePath(argv[0])); !ran) {
                transcript.catchUp();
                // Like the other failures, this one writes no end line: transcript.end is called
                // only when the program ended by itself or when the script ran out.
                std::fprintf(stderr, "ravik-headless: %s\n", ran.failure().message.c_str());
                return EXIT_FAILED;
            }
        }
        player.finish();
        transcript.end("exit");
        return EXIT_ENDED;
    } catch (const platform::PowerOff&) {
        // By now unwinding has destroyed the program and its services. With the script used up,
        // this is the normal end of a run that wanted more keys; with steps left, it counts as a
        // failure and falls through to the last return.
        if (player.usedUp()) {
            transcript.end("input");
            return EXIT_WAITING_FOR_INPUT;
        }
        std::fputs(tr("ravik-headless: the machine was switched off\n"), stderr);
    } catch (const std::exception& error) {
        transcript.catchUp();
        std::fprintf(stderr, "ravik-headless: %s\n", error.what());
    } catch (...) {
        transcript.catchUp();
        std::fputs(tr("ravik-headless: the program ended with an unexpected exception\n"), stderr);
    }
    // Reached only from the handlers that do not return: a power-off with steps left, or an
    // exception.
    std::cout.flush();
    return EXIT_FAILED;
}
