// The colours asked at the first start, as a learner meets it: the ravik command makes a new data
// folder and starts RAVIK in a real window on an X server of the test's own; the question is on
// the screen at once; one key answers it; the answer is kept beside the settings file, and the
// window shows the chosen colours. Where the folder was there already, or the settings choose the
// colours, nothing is asked.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/private_x_server.h"
#include "tests/support/running_program.h"
#include "tests/support/scratch_directory.h"

// Last: Xlib's macros would clash with names in the headers above.
#include "tests/support/ravik_x_window.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr unsigned long WHITE = 0xFFFFFF;
constexpr unsigned long LIME = 0x00FF00;

std::optional<std::string> readWhenThere(const fs::path& file, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        if (fs::exists(file)) {
            std::this_thread::sleep_for(100ms);
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

struct FirstStart {
    const char* name;
    bool folderThere;
    const char* usersSettings;  ///< nullptr: no ravik.conf
    KeySym answer;
    /// The file's colours line, or nullptr when nothing may be written.
    const char* kept;
    /// The title's fill once answered (or at once when nothing is asked).
    unsigned long titleFill;
};

class ColoursAtTheFirstStart : public ::testing::TestWithParam<FirstStart> {};

TEST_P(ColoursAtTheFirstStart, AreAskedOnceAndKeptOnlyForANewFolder) {
    const FirstStart& start = GetParam();
    test_support::PrivateXServer server("1366x768x24");
    if (server.display().empty()) {
        GTEST_SKIP() << "Xvfb cannot be started here";
    }
    test_support::ScratchDirectory home("ravik-first-start");
    const fs::path config = home.path() / "config";
    if (start.folderThere) {
        fs::create_directories(home.path() / "data" / "ravik");
    }
    if (start.usersSettings != nullptr) {
        fs::create_directories(config / "ravik");
        std::ofstream(config / "ravik" / "ravik.conf") << start.usersSettings;
    }
    test_support::RunningProgram program(
        {RAVIK_LAUNCHER, "--voice", "none", "--braille", "off"},
        {"DISPLAY=" + server.display(), "HOME=" + home.path().string(), "XDG_CONFIG_HOME=" + config.string(),
         "XDG_DATA_HOME=" + (home.path() / "data").string(), "SDL_AUDIODRIVER=dummy", "PATH=/usr/bin:/bin"});
    ASSERT_TRUE(program.started());
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    Window window = 0;
    // The title's fill (x 2, y 15) and a point of the question's panel (its top row, x 100, y 80).
    const std::vector<std::pair<double, double>> points{{2.5 / 640, 15.0 / 400}, {100.0 / 640, 80.0 / 400}};
    auto shown = test_support::findRavikWindow(display, points, &window);
    ASSERT_TRUE(shown.has_value());
    const fs::path kept = config / "ravik" / "first-start.conf";
    if (start.kept != nullptr) {
        // While the question stands the title is in the readable colours too.
        EXPECT_EQ(shown->samples[0], WHITE);
        test_support::typeKey(display, window, start.answer);
        const auto text = readWhenThere(kept, 5s);
        ASSERT_TRUE(text.has_value()) << "the answer was not kept";
        EXPECT_NE(text->find(std::string("\ncolours = ") + start.kept + "\n"), std::string::npos) << *text;
        std::this_thread::sleep_for(300ms);
        shown = test_support::findRavikWindow(display, points);
        ASSERT_TRUE(shown.has_value());
    } else {
        std::this_thread::sleep_for(700ms);
        EXPECT_FALSE(fs::exists(kept)) << "asked although " << start.name;
    }
    EXPECT_EQ(shown->samples[0], start.titleFill);
    if (start.usersSettings != nullptr) {
        std::ifstream in(config / "ravik" / "ravik.conf");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), start.usersSettings) << "the user's settings file was changed";
    }
    XCloseDisplay(display);
}

const FirstStart CASES[] = {
    {"ReturnChoosesHighContrast", false, nullptr, XK_Return, "high-contrast", WHITE},
    {"AnyOtherKeyKeepsTheClassicColours", false, nullptr, XK_a, "classic", LIME},
    {"AUsersFileWithoutColoursIsLeftAlone", false, "[sound]\nvolume = 50\n", XK_Return, "high-contrast",
     WHITE},
    {"NotAskedWhenTheSettingsChooseTheColours", false, "[window]\ncolours = classic\n", XK_Return, nullptr,
     LIME},
    {"NotAskedForAFolderThatWasThere", true, nullptr, XK_Return, nullptr, LIME},
};

INSTANTIATE_TEST_SUITE_P(Starts, ColoursAtTheFirstStart, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<FirstStart>& param) { return param.param.name; });

}  // namespace
