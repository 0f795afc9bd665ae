// Whole screens of each panel layout, compared pixel for pixel with the reference pictures in
// tests/golden/screens. On a mismatch the actual screen is written beside the build's copy
// (golden-actual/NAME.png) and the first differing pixel is named; RAVIK_UPDATE_GOLDEN=1 writes
// the actual screens over the references instead, to be looked at and committed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sjis.h"
#include "tests/support/png_picture.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

using test_support::readPng;

struct Screen {
    const char* name;
    /// The script up to the moment the screen is taken; "snap" is added.
    const char* script;
};

// A two-question lesson keeps the scripts short; the limits are the shipped first level's.
const Screen SCREENS[] = {
    {"menu", ""},
    {"practice", "key 1\nkey A SHIFT\n"},
    {"practice-modifiers", "key 1\nkey RETURN CTRL GRPH\n"},
    {"challenge-question", "key 2\n"},
    {"challenge-wrong-answer", "key 2\nkey Q\n"},
    {"statistics-and-pass", "key 2\nkey S\nkey A\n"},
    {"statistics-and-fail", "key 2\nkey Q\nkey Q\nkey Q\nkey S\nkey A\n"},
    {"closing", "key 2\nkey S\nkey A\nkey ESC\nkey 2\n"},
};

std::string sjis(const char* utf8) {
    return platform::utf8ToSjis(utf8).value();
}

class GoldenScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(GoldenScreens, MatchTheReferencePixelForPixel) {
    const Screen& screen = GetParam();
    test_support::ScratchDirectory scratch("ravik-golden");
    scratch.copyShipped("ravik.dat");
    scratch.write("RAVIKa01.MON", sjis("ホームポジション\r\n150\r\n2\r\ns\r\na\r\n"));
    scratch.write("script.txt", std::string(screen.script) + "snap screen.png\n");
    const std::string command = "'" RAVIK_HEADLESS_PATH "' --no-speech script.txt >/dev/null 2>errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << command;
    ASSERT_TRUE(fs::exists(scratch.path() / "screen.png")) << scratch.read("errors.txt").value_or("");

    const fs::path reference = fs::path(RAVIK_GOLDEN_DIR) / (std::string(screen.name) + ".png");
    if (std::getenv("RAVIK_UPDATE_GOLDEN") != nullptr) {
        fs::copy_file(scratch.path() / "screen.png", reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << reference;
    }
    const auto expected = readPng(reference);
    ASSERT_TRUE(expected.has_value())
        << "no reference picture " << reference << " (RAVIK_UPDATE_GOLDEN=1 writes it)";
    const auto actual = readPng(scratch.path() / "screen.png");
    ASSERT_TRUE(actual.has_value());
    ASSERT_EQ(actual->width, expected->width);
    ASSERT_EQ(actual->height, expected->height);
    if (actual->rgb != expected->rgb) {
        std::size_t first = 0;
        while (actual->rgb[first] == expected->rgb[first]) {
            ++first;
        }
        const fs::path kept = fs::path(RAVIK_GOLDEN_ACTUAL_DIR) / (std::string(screen.name) + ".png");
        fs::create_directories(kept.parent_path());
        fs::copy_file(scratch.path() / "screen.png", kept, fs::copy_options::overwrite_existing);
        const std::size_t pixel = first / 3;
        FAIL() << screen.name << " differs from " << reference << " first at x " << pixel % actual->width
               << ", y " << pixel / actual->width << "; the actual screen is " << kept;
    }
}

INSTANTIATE_TEST_SUITE_P(EachLayout, GoldenScreens, ::testing::ValuesIn(SCREENS),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             std::string name = param.param.name;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
