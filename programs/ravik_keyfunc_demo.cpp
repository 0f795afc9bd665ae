// Shows the key-function library at work on scripted keys: a recording is made from keys
// pressed on the headless keyboard and played back, and the block of message codes that each
// keystroke yields is printed. Reads keydef98.def and KEYFUNC.def from the directory given as
// the first argument, or from the program's own directory; the macro file goes to a temporary
// directory that is removed afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "devices/headless/headless_keyboard.h"
#include "keyboard/functions/key_definitions.h"
#include "keyboard/functions/key_functions.h"
#include "platform/key_buffer.h"
#include "platform/pc98_keyboard.h"
#include "platform/program_directory.h"

namespace {

namespace pc98 = platform::pc98;

// Feeds a fixed list of key presses to the key-function library and prints the message block that
// each one yields. main records the data directory, makes a temporary directory and hands it to
// runDemo, which opens the library, fetches one message per round and closes the library again.
// The library's own mode steers the loop: outside playback a round takes the next scripted press,
// during playback it presses nothing. The directory has to be recorded before runDemo, which
// builds the definition file's path from it.
struct ScriptedPress {
    std::uint8_t keyCode;
    std::uint8_t shiftStatus;
    const char* what;
};

// Any value other than the two named modes is shown as live.
const char* modeName(std::int16_t mode) {
    switch (mode) {
        case KEYMODE_RECORD:
            return "recording";
        case KEYMODE_PLAYBACK:
            return "playback";
        default:
            return "live";
    }
}

std::string dataDirectory(int argc, char** argv) {
    if (argc > 1) {
        std::string directory = argv[1];
        // runDemo appends the file name directly to the directory, so "defs" has to become
        // "defs/"; an empty argument stays empty.
        if (!directory.empty() && directory.back() != '/') {
            directory += '/';
        }
        return directory;
    }
    return executablePath(argv[0]);
}

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int runDemo(const std::filesystem::path& workDirectory) {
    const std::string definitions = std::string(programDirectory()) + KEYFUNC_DEFINITION_FILE;
    openKeyFunctions(definitions.c_str());
    const std::string macroFile = (workDirectory / "DEMO.KMR").string();
    setMacroFileName(macroFile.c_str());

    // The order matters: the keys between F1 and F2 are there to be recorded, and SHIFT+ESC is
    // pressed only once playback is over.
    const std::vector<ScriptedPress> script = {
        {pc98::KEY_F1, 0, "F1 (bound to 227, record start)"},
        {pc98::KEY_UP, 0, "UP"},
        {pc98::KEY_RIGHT, 0, "RIGHT"},
        {pc98::KEY_Q, 0, "Q (no binding)"},
        {pc98::KEY_RETURN, 0, "RET"},
        {static_cast<std::uint8_t>(pc98::KEY_F1 + 1), 0, "F2 (bound to 228, record stop)"},
        {static_cast<std::uint8_t>(pc98::KEY_F1 + 2), 0, "F3 (bound to 229, playback start)"},
        {pc98::KEY_ESC, platform::SHIFT_STATUS_SHIFT, "SHIFT+ESC"},
    };
    platform::HeadlessKeyboard keys;
    std::size_t nextPress = 0;
    bool macroShown = false;

    while (nextPress < script.size() || keyFunctions()->getKeyMode() != KEYMODE_LIVE) {
        // Kept from before the fetch, because nextKeyMessage can change the mode; the label and
        // the end-of-recording test both need the old one.
        const std::int16_t modeBefore = keyFunctions()->getKeyMode();
        if (modeBefore == KEYMODE_PLAYBACK) {
            std::cout << "[playback] next key from the macro file\n";
        } else {
            const ScriptedPress& press = script[nextPress++];
            keys.pressKey(press.keyCode, press.shiftStatus);
            std::cout << "[" << modeName(modeBefore) << "] key pressed: " << press.what << "\n";
        }
        const KeyMSG& block = nextKeyMessage(keys);
        std::cout << block;
        std::cout << "  -> now " << modeName(keyFunctions()->getKeyMode()) << "\n\n";

        // True in the round whose key ended the recording, normally F2, so the macro file is
        // printed before F3 plays it.
        if (modeBefore == KEYMODE_RECORD && keyFunctions()->getKeyMode() == KEYMODE_LIVE && !macroShown) {
            std::cout << "Macro file as recorded (tabs shown as |):\n  ";
            for (const char byte : fileText(macroFile)) {
                std::cout << (byte == '\t' ? '|' : byte);
            }
            std::cout << "\n\n";
            macroShown = true;
        }
    }
    closeKeyFunctions();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    recordProgramDirectory(dataDirectory(argc, argv));
    // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the name of the directory
    // made.
    std::string pattern = (std::filesystem::temp_directory_path() / "ravik-keyfunc-demo-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::cerr << "ravik-keyfunc-demo: cannot create a temporary directory\n";
        return 1;
    }
    const std::filesystem::path workDirectory = pattern;
    // Stays 1 when runDemo throws before it can return.
    int status = 1;
    try {
        status = runDemo(workDirectory);
    } catch (int code) {
        closeKeyFunctions();
        std::cerr << "ravik-keyfunc-demo: failed with " << code
                  << (code == KEYFILE_OPEN_FAILED ? " (KEYFUNC.def or keydef98.def not found)" : "") << "\n";
    }
    // With an error code the removal does not throw, and a failure leaves the demo's exit status
    // as it was.
    std::error_code ignored;
    std::filesystem::remove_all(workDirectory, ignored);
    return status;
}
