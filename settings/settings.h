#pragma once
// What a user can set for RAVIK, with the defaults that hold when nothing is set. Read once in
// main (the settings file, then the command line), validated there, and handed to whoever builds
// the machine; the application code never reads a settings file.

#include <optional>
#include <string>

namespace settings {

/// Which voice speaks: the user's speech-dispatcher when one is running, else the built-in one.
enum class Voice { Auto, Builtin, Speechd, None };
enum class WindowMode { Windowed, Fullscreen };
/// Classic keeps the program's own colours; HighContrast gives every text at least 7:1.
enum class ColourSet { Classic, HighContrast };
/// How the panels' text is drawn: the 16-dot bitmap font enlarged, or an outline font rendered
/// at the window's own resolution.
enum class Glyphs { Bitmap, Outline };

/// The keyboard the learner owns: the desktop's layout (auto: jp is the JIS keyboard, us the US
/// one, else or without X the PC-9801 keyboard), or the one named.
enum class KeyboardChoice { Auto, Pc98, Jis, Us };

struct Settings {
    Voice voice = Voice::Auto;
    /// −100 … 100, 0 the voice's normal speed (speech-dispatcher's own scale). Unset: the
    /// built-in voice speaks at its normal speed and speech-dispatcher keeps the user's rate.
    std::optional<int> speechRate;
    /// 0 … 100 percent. Unset: full volume, and speech-dispatcher keeps the user's volume.
    std::optional<int> speechVolume;
    /// 0 … 100 percent, the tunes and effects.
    int soundVolume = 100;
    WindowMode window = WindowMode::Windowed;
    /// Scale the 640×400 frame by whole multiples only.
    bool integerScaling = false;
    ColourSet colours = ColourSet::Classic;
    Glyphs glyphs = Glyphs::Outline;
    /// The key panel's single key as large as half the screen's height (in free practice and
    /// in the challenges).
    bool magnifiedKey = false;
    /// The SDL audio device's name; empty for the system's default.
    std::string audioDevice;
    /// Empty for $XDG_DATA_HOME/ravik (by default ~/.local/share/ravik).
    std::string dataFolder;
    /// Empty when the data folder has no learners of its own.
    std::string learner;
    /// Braille on a running BrlAPI server.
    bool braille = true;
    KeyboardChoice keyboard = KeyboardChoice::Auto;
};

}  // namespace settings
