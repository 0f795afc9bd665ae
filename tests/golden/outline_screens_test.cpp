// Whole screens with the outline glyphs, painted at two window sizes and compared with the
// reference pictures in tests/golden/outline_screens. Smooth edges may come out a little
// differently with another FreeType, so the comparison forgives faint differences and a few
// scattered strong ones, but not a patch of strong ones, which is what a missing, misplaced or
// wrong glyph makes (the test proves that on the references themselves). RAVIK_UPDATE_GOLDEN=1
// writes the actual screens over the references instead, to be looked at and committed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sjis.h"
#include "tests/support/png_picture.h"
#include "tests/support/scratch_directory.h"

namespace fs = std::filesystem;
using test_support::Picture;

namespace {

/// A channel apart by more than this is a strong difference: ink where there was none.
constexpr int STRONG_DIFFERENCE = 96;
/// The comparison looks at squares of this many pixels a side ...
constexpr unsigned TILE = 12;
/// ... and fails where one holds more strong differences than this.
constexpr int STRONG_PIXELS_PER_TILE = 6;

struct Mismatch {
    unsigned x;
    unsigned y;
    int strongPixels;
};

/// The first square of the window where the pictures differ strongly, if any.
std::optional<Mismatch> firstMismatch(const Picture& actual, const Picture& expected) {
    for (unsigned tileY = 0; tileY < expected.height; tileY += TILE) {
        for (unsigned tileX = 0; tileX < expected.width; tileX += TILE) {
            int strong = 0;
            for (unsigned y = tileY; y < std::min(tileY + TILE, expected.height); ++y) {
                for (unsigned x = tileX; x < std::min(tileX + TILE, expected.width); ++x) {
                    const unsigned char* a = actual.at(x, y);
                    const unsigned char* e = expected.at(x, y);
                    const int difference =
                        std::max({std::abs(a[0] - e[0]), std::abs(a[1] - e[1]), std::abs(a[2] - e[2])});
                    strong += difference > STRONG_DIFFERENCE ? 1 : 0;
                }
            }
            if (strong > STRONG_PIXELS_PER_TILE) {
                return Mismatch{tileX, tileY, strong};
            }
        }
    }
    return std::nullopt;
}

struct Screen {
    const char* name;
    /// The script up to the moment the screen is taken; "snap" is added.
    const char* script;
    const char* size;
    const char* options;
};

const Screen SCREENS[] = {
    {"menu-1229x768", "", "1229x768", ""},
    {"practice-1229x768", "key 1\nkey A SHIFT\n", "1229x768", ""},
    {"challenge-wrong-answer-1229x768", "key 2\nkey Q\n", "1229x768", ""},
    {"menu-1728x1080", "", "1728x1080", ""},
    {"practice-modifiers-1728x1080", "key 1\nkey RETURN CTRL GRPH\n", "1728x1080", ""},
    {"statistics-and-pass-1728x1080", "key 2\nkey S\nkey A\n", "1728x1080", " --colours high-contrast"},
    {"magnified-key-1728x1080", "key 2\nkey Q\n", "1728x1080", " --magnified-key on"},
};

std::string sjis(const char* utf8) {
    return platform::utf8ToSjis(utf8).value();
}

/// The screen as the runner paints it now; nothing (with a failure) when it could not.
std::optional<Picture> paint(const Screen& screen, test_support::ScratchDirectory& scratch) {
    scratch.copyShipped("ravik.dat");
    scratch.write("RAVIKa01.MON", sjis("ホームポジション\r\n150\r\n2\r\ns\r\na\r\n"));
    scratch.write("script.txt", std::string(screen.script) + "snap screen.png\n");
    const std::string command = "'" RAVIK_HEADLESS_PATH "' --no-speech --glyphs outline --screen-size " +
                                std::string(screen.size) + screen.options +
                                " script.txt >/dev/null 2>errors.txt";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status)) << command;
    if (!fs::exists(scratch.path() / "screen.png")) {
        ADD_FAILURE() << scratch.read("errors.txt").value_or("");
        return std::nullopt;
    }
    return test_support::readPng(scratch.path() / "screen.png");
}

class OutlineScreens : public ::testing::TestWithParam<Screen> {};

TEST_P(OutlineScreens, MatchTheReferenceWithinTheTolerance) {
    const Screen& screen = GetParam();
    test_support::ScratchDirectory scratch("ravik-outline-golden");
    const auto actual = paint(screen, scratch);
    ASSERT_TRUE(actual.has_value());
    const fs::path reference = fs::path(RAVIK_OUTLINE_GOLDEN_DIR) / (std::string(screen.name) + ".png");
    if (std::getenv("RAVIK_UPDATE_GOLDEN") != nullptr) {
        fs::copy_file(scratch.path() / "screen.png", reference, fs::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << reference;
    }
    const auto expected = test_support::readPng(reference);
    ASSERT_TRUE(expected.has_value())
        << "no reference picture " << reference << " (RAVIK_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(actual->width, expected->width);
    ASSERT_EQ(actual->height, expected->height);
    if (const auto mismatch = firstMismatch(*actual, *expected)) {
        const fs::path kept = fs::path(RAVIK_GOLDEN_ACTUAL_DIR) / (std::string(screen.name) + ".png");
        fs::create_directories(kept.parent_path());
        fs::copy_file(scratch.path() / "screen.png", kept, fs::copy_options::overwrite_existing);
        FAIL() << screen.name << " differs from " << reference << " in the square at x " << mismatch->x
               << ", y " << mismatch->y << " (" << mismatch->strongPixels << " pixels); the actual screen is "
               << kept;
    }
}

INSTANTIATE_TEST_SUITE_P(EachLayoutAtTwoSizes, OutlineScreens, ::testing::ValuesIn(SCREENS),
                         [](const ::testing::TestParamInfo<Screen>& param) {
                             std::string name = param.param.name;
                             std::erase(name, '-');
                             return name;
                         });

/// The smallest text on the screens: the title's characters, one cell of size 1.
struct TitleCell {
    unsigned left, top, width, height;
};

/// The cell of the title's n-th byte at the picture's scale: the title panel (1, 1)–(639, 30)
/// lays out cells 8 pixels apart from x 5 and 16 pixels tall from y 7 on the 640 × 400 screen.
TitleCell titleCell(const Picture& picture, unsigned byte) {
    const double scale = picture.width / 640.0;
    return {static_cast<unsigned>((5 + 8.0 * byte) * scale), static_cast<unsigned>(7 * scale),
            static_cast<unsigned>(8 * scale), static_cast<unsigned>(16 * scale)};
}

TEST(OutlineScreenComparison, CatchesAMissingOrMisplacedSmallGlyph) {
    for (const char* name : {"menu-1229x768", "menu-1728x1080"}) {
        const auto reference =
            test_support::readPng(fs::path(RAVIK_OUTLINE_GOLDEN_DIR) / (std::string(name) + ".png"));
        if (!reference) {
            GTEST_SKIP() << "no reference " << name << " yet";
        }
        EXPECT_FALSE(firstMismatch(*reference, *reference).has_value());
        // Another rasteriser's smoothing: every channel a little off, a few edge pixels far off.
        Picture smoothed = *reference;
        for (std::size_t i = 0; i < smoothed.rgb.size(); ++i) {
            smoothed.rgb[i] =
                static_cast<unsigned char>(std::clamp(smoothed.rgb[i] + (i % 2 == 0 ? 40 : -40), 0, 255));
        }
        for (unsigned y = 0; y < smoothed.height; y += 5) {
            for (unsigned x = y % 7; x < smoothed.width; x += 9) {
                unsigned char* pixel = smoothed.at(x, y);
                pixel[0] = static_cast<unsigned char>(255 - pixel[0]);
            }
        }
        EXPECT_FALSE(firstMismatch(smoothed, *reference).has_value())
            << name << ": faint differences were not forgiven";
        // "K" of KEYBOARD, byte 13 of the title. Missing: its cell in the title's fill colour.
        const TitleCell cell = titleCell(*reference, 13);
        Picture missing = *reference;
        const unsigned char* fill = reference->at(cell.left, cell.top);
        const unsigned char fillColour[3] = {fill[0], fill[1], fill[2]};
        for (unsigned y = cell.top; y < cell.top + cell.height; ++y) {
            for (unsigned x = cell.left; x < cell.left + cell.width; ++x) {
                std::copy(fillColour, fillColour + 3, missing.at(x, y));
            }
        }
        EXPECT_NE(missing.rgb, reference->rgb) << name << ": the cell held no ink";
        EXPECT_TRUE(firstMismatch(missing, *reference).has_value())
            << name << ": a missing glyph went unseen";
        // Misplaced: the title's text drawn one screen pixel (scale window pixels) further right.
        const auto shift = static_cast<unsigned>(reference->width / 640.0 + 0.5);
        Picture moved = *reference;
        for (unsigned y = cell.top; y < cell.top + cell.height; ++y) {
            for (unsigned x = reference->width - 1; x >= cell.left + shift; --x) {
                std::copy(reference->at(x - shift, y), reference->at(x - shift, y) + 3, moved.at(x, y));
            }
        }
        EXPECT_TRUE(firstMismatch(moved, *reference).has_value())
            << name << ": a glyph one pixel off went unseen";
    }
}

}  // namespace
