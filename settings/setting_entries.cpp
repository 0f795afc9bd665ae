/*
 * Holds the table of settings and the text parsers its rows use. A row's assign function turns a
 * text into a field and returns false, with the field unchanged, when the text does not fit; its
 * reset function copies the field from DEFAULTS. The command line finds a row by its option, the
 * settings file by section and key. Both get a pointer into the table, which lives as long as the
 * program, so the pointer may be kept.
 */
#include "settings/setting_entries.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "learners/learner_name.h"
#include "platform/ascii_case.h"
#include "platform/translation.h"

namespace settings {

namespace {

// The whole text must be one decimal number, and both limits are allowed. For 0 to 100, "100"
// gives 100, while "101", "5x" and an empty text give nothing.
std::optional<int> wholeNumber(std::string_view text, int lowest, int highest) {
    // std::from_chars takes a minus sign but no plus, so a plus is dropped first and "+20" reads
    // as 20. A lone "+" leaves an empty text, which is refused below.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Without the test of end, "50%" would pass as 50, since from_chars stops at the first
    // character it cannot use. A number too large for an int comes back as an error, not as a
    // wrapped value.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < lowest ||
        value > highest) {
        return std::nullopt;
    }
    return value;
}

// No value means the word is unknown, which the callers must tell apart from false. Case does not
// matter: "Yes" and "ON" are both true.
std::optional<bool> onOff(std::string_view text) {
    for (const std::string_view yes : {"on", "yes", "true", "1"}) {
        if (platform::equalsIgnoringAsciiCase(text, yes)) {
            return true;
        }
    }
    for (const std::string_view no : {"off", "no", "false", "0"}) {
        if (platform::equalsIgnoringAsciiCase(text, no)) {
            return false;
        }
    }
    return std::nullopt;
}

/// A rate or volume that may also be left to the voice: "default" unsets it.
bool assignOptionalNumber(std::optional<int>& field, std::string_view text, int lowest, int highest) {
    // Unsetting is a success of its own. It lets the command line undo a file: "rate = 20" there
    // and "--speech-rate default" here leave the rate unset.
    if (platform::equalsIgnoringAsciiCase(text, "default")) {
        field.reset();
        return true;
    }
    const auto value = wholeNumber(text, lowest, highest);
    // The test keeps a refused text from clearing the field, which assigning an empty optional
    // would do.
    if (value) {
        field = value;
    }
    return value.has_value();
}

// Enum and N are deduced from the table passed in, so one function serves the settings that are
// chosen by name. The whole name must match, apart from ASCII case: "FullScreen" is found, "full"
// is not.
template <typename Enum, std::size_t N>
bool assignNamed(Enum& field, std::string_view text,
                 const std::array<std::pair<std::string_view, Enum>, N>& names) {
    for (const auto& [name, value] : names) {
        if (platform::equalsIgnoringAsciiCase(text, name)) {
            field = value;
            return true;
        }
    }
    return false;
}

// The size must equal the number of names: a spare element would have an empty name, and an empty
// text would then choose the first enumerator. A new name also has to go into the values and
// expected texts of its row in ENTRIES, which are written by hand.
constexpr std::array<std::pair<std::string_view, Voice>, 4> VOICES{{
    {"auto", Voice::Auto},
    {"builtin", Voice::Builtin},
    {"speechd", Voice::Speechd},
    {"none", Voice::None},
}};
constexpr std::array<std::pair<std::string_view, WindowMode>, 2> WINDOW_MODES{{
    {"windowed", WindowMode::Windowed},
    {"fullscreen", WindowMode::Fullscreen},
}};
constexpr std::array<std::pair<std::string_view, ColourSet>, 2> COLOUR_SETS{{
    {"classic", ColourSet::Classic},
    {"high-contrast", ColourSet::HighContrast},
}};

constexpr std::array<std::pair<std::string_view, Glyphs>, 2> GLYPH_KINDS{{
    {"bitmap", Glyphs::Bitmap},
    {"outline", Glyphs::Outline},
}};

constexpr std::array<std::pair<std::string_view, KeyboardChoice>, 4> KEYBOARDS{{
    {"auto", KeyboardChoice::Auto},
    {"pc98", KeyboardChoice::Pc98},
    {"jis", KeyboardChoice::Jis},
    {"us", KeyboardChoice::Us},
}};

// The initial values in settings.h are the one source for the reset functions. The defaults quoted
// in the help texts below, such as (100) or (classic), do not follow a change there by themselves.
const Settings DEFAULTS{};

// The order of the rows is the order of --help. The lambdas capture nothing, as only such lambdas
// convert to the plain function pointers of SettingEntry. The size has to match the rows, since a
// spare entry would hold null function pointers that a loop over the table could reach.
const std::array<SettingEntry, 14> ENTRIES{{
    {"speech", "voice", "--voice", "auto|builtin|speechd|none",
     trLater("who speaks: speech-dispatcher when it runs, else the built-in voice (auto)"),
     trLater("auto, builtin, speechd or none"),
     [](Settings& s, std::string_view t) { return assignNamed(s.voice, t, VOICES); },
     [](Settings& s) { s.voice = DEFAULTS.voice; }},
    {"speech", "rate", "--speech-rate", "-100..100|default",
     trLater("speaking rate, 0 normal (default: the voice's own)"),
     trLater("a whole number from -100 to 100, or default"),
     [](Settings& s, std::string_view t) { return assignOptionalNumber(s.speechRate, t, -100, 100); },
     [](Settings& s) { s.speechRate = DEFAULTS.speechRate; }},
    {"speech", "volume", "--speech-volume", "0..100|default",
     trLater("speech volume in percent (default: the voice's own)"),
     trLater("a whole number from 0 to 100, or default"),
     [](Settings& s, std::string_view t) { return assignOptionalNumber(s.speechVolume, t, 0, 100); },
     [](Settings& s) { s.speechVolume = DEFAULTS.speechVolume; }},
    {"sound", "volume", "--sound-volume", "0..100",
     trLater("volume of the tunes and effects in percent (100)"), trLater("a whole number from 0 to 100"),
     [](Settings& s, std::string_view t) {
         const auto value = wholeNumber(t, 0, 100);
         // Falling back on the field's own value keeps it when the text is refused: "150" leaves
         // the volume as it was and returns false. This volume has no unset state, so "default" is
         // refused too, unlike for speech.
         s.soundVolume = value.value_or(s.soundVolume);
         return value.has_value();
     },
     [](Settings& s) { s.soundVolume = DEFAULTS.soundVolume; }},
    {"sound", "device", "--audio-device", "NAME",
     trLater("the audio device to play on (the system's default)"), trLater("a device name"),
     [](Settings& s, std::string_view t) {
         // Every text is accepted, an empty one too, which stands for the system's default device.
         // Whether such a device exists is not checked here.
         s.audioDevice = t;
         return true;
     },
     [](Settings& s) { s.audioDevice = DEFAULTS.audioDevice; }},
    {"window", "mode", "--window", "windowed|fullscreen", trLater("a window or the whole screen (windowed)"),
     trLater("windowed or fullscreen"),
     [](Settings& s, std::string_view t) { return assignNamed(s.window, t, WINDOW_MODES); },
     [](Settings& s) { s.window = DEFAULTS.window; }},
    {"window", "integer-scaling", "--integer-scaling", "on|off",
     trLater("enlarge the picture by whole multiples only (off)"), trLater("on or off"),
     [](Settings& s, std::string_view t) {
         const auto value = onOff(t);
         // A word that is neither on nor off leaves the field as it is, and the false returned
         // below makes the caller report it.
         s.integerScaling = value.value_or(s.integerScaling);
         return value.has_value();
     },
     [](Settings& s) { s.integerScaling = DEFAULTS.integerScaling; }},
    {"window", "colours", "--colours", "classic|high-contrast", trLater("the colour set (classic)"),
     trLater("classic or high-contrast"),
     [](Settings& s, std::string_view t) { return assignNamed(s.colours, t, COLOUR_SETS); },
     [](Settings& s) { s.colours = DEFAULTS.colours; }},
    {"window", "glyphs", "--glyphs", "bitmap|outline",
     trLater("the letters: the 16-dot bitmap font enlarged, or smooth outlines at any size (outline)"),
     trLater("bitmap or outline"),
     [](Settings& s, std::string_view t) { return assignNamed(s.glyphs, t, GLYPH_KINDS); },
     [](Settings& s) { s.glyphs = DEFAULTS.glyphs; }},
    {"window", "magnified-key", "--magnified-key", "on|off",
     trLater("show the key pressed as tall as half the window (off)"), trLater("on or off"),
     [](Settings& s, std::string_view t) {
         const auto value = onOff(t);
         s.magnifiedKey = value.value_or(s.magnifiedKey);
         return value.has_value();
     },
     [](Settings& s) { s.magnifiedKey = DEFAULTS.magnifiedKey; }},
    {"data", "folder", "--data-folder", "FOLDER",
     trLater("the folder of the key names, questions and levels (~/.local/share/ravik)"), trLater("a folder"),
     [](Settings& s, std::string_view t) {
         // The text is kept as given: a leading ~ is not expanded here, and a missing folder is no
         // error at this point.
         s.dataFolder = t;
         return true;
     },
     [](Settings& s) { s.dataFolder = DEFAULTS.dataFolder; }},
    {"data", "learner", "--learner", "NAME", trLater("the learner whose levels are kept"),
     trLater("a learner's name"),
     [](Settings& s, std::string_view t) {
         // A name that may not be a learner's (a path, a name Shift JIS cannot hold) is
         // refused here: from the settings file it is reported with its line and the default
         // kept, on the command line it is an error of the option.
         if (!t.empty() && learners::checkLearnerName(t) != learners::NameProblem::NONE) {
             return false;
         }
         // An empty text arrives here without the name check, because an empty learner is a valid
         // state of the field and its default.
         s.learner = t;
         return true;
     },
     [](Settings& s) { s.learner = DEFAULTS.learner; }},
    {"braille", "enabled", "--braille", "on|off",
     trLater("show the texts on a braille display through BrlAPI (on)"), trLater("on or off"),
     [](Settings& s, std::string_view t) {
         const auto value = onOff(t);
         s.braille = value.value_or(s.braille);
         return value.has_value();
     },
     [](Settings& s) { s.braille = DEFAULTS.braille; }},
    {"keyboard", "profile", "--keyboard", "auto|pc98|jis|us",
     trLater("the learner's keyboard: the desktop's layout, else the PC-9801 keyboard (auto)"),
     trLater("auto, pc98, jis or us"),
     [](Settings& s, std::string_view t) { return assignNamed(s.keyboard, t, KEYBOARDS); },
     [](Settings& s) { s.keyboard = DEFAULTS.keyboard; }},
}};

}  // namespace

std::span<const SettingEntry> settingEntries() {
    return ENTRIES;
}

const SettingEntry* findSettingByOption(std::string_view option) {
    // Options are compared exactly, so "--Voice" finds nothing, while names in the settings file
    // may be in either case.
    const auto found = std::find_if(ENTRIES.begin(), ENTRIES.end(),
                                    [option](const SettingEntry& entry) { return entry.option == option; });
    return found == ENTRIES.end() ? nullptr : &*found;
}

// Section and key are needed together, because a key can repeat: "volume" stands under both speech
// and sound.
const SettingEntry* findSettingByKey(std::string_view section, std::string_view key) {
    const auto found = std::find_if(ENTRIES.begin(), ENTRIES.end(), [&](const SettingEntry& entry) {
        return platform::equalsIgnoringAsciiCase(entry.section, section) &&
               platform::equalsIgnoringAsciiCase(entry.key, key);
    });
    return found == ENTRIES.end() ? nullptr : &*found;
}

// Lets the file reader report an unknown section once at its heading, instead of once for each key
// under it.
bool isSettingsSection(std::string_view section) {
    return std::any_of(ENTRIES.begin(), ENTRIES.end(), [section](const SettingEntry& entry) {
        return platform::equalsIgnoringAsciiCase(entry.section, section);
    });
}

std::string settingOptionsHelp() {
    std::string help;
    for (const SettingEntry& entry : ENTRIES) {
        // The voice gives "  --voice auto|builtin|speechd|none" and, on the next line behind eight
        // blanks, its help text.
        help += "  ";
        help += entry.option;
        help += ' ';
        help += entry.values;
        help += "\n        ";
        help += trShared(entry.help);
        help += '\n';
    }
    return help;
}

}  // namespace settings
