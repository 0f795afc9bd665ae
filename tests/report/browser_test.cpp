// The HTML report in a real browser: Debian's chromium, headless, with a profile folder of its
// own, loads the page from the file alone, and the charts are there in its DOM, labelled, and on
// its screenshot.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

#include "report_fixture.h"
#include "tests/support/command_output.h"

namespace {

// Status starts at -1, which no program exits with, so a Command that was never filled in cannot
// pass for a success.
struct Command {
    int status = -1;
    std::string out;
};

// Takes a whole shell line, so callers quote paths and add redirections themselves; only the
// status and the output are carried over.
Command run(const std::string& command) {
    const test_support::CommandOutput output = test_support::runCommand(command);
    return Command{output.status, output.out};
}

// Counts the matches that do not overlap, as the distance from the first match to a default-made
// end iterator. The pattern is a regular expression, so special characters in it need escaping,
// and re must be a named object because the iterators keep pointing to it.
std::size_t count(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return static_cast<std::size_t>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), {}));
}

// Four bytes a pixel, row after row with no padding, so rgba holds width * height * 4 bytes.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Uses libpng's simplified reading in its two steps: the first reads the header and fills in the
// size, the second decodes the pixels. A failure in either gives nullopt.
std::optional<Image> readPng(const std::string& path) {
    // The structure has to be zeroed and its version set before the first libpng call, which
    // checks them.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return std::nullopt;
    }
    // The format must be chosen after the header is read and before PNG_IMAGE_SIZE, which works
    // from it: 1000 by 2600 pixels at four bytes each make 10,400,000 bytes.
    image.format = PNG_FORMAT_RGBA;
    Image result{static_cast<int>(image.width), static_cast<int>(image.height),
                 std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    // A row stride of 0 means rows packed tightly, as Image expects; no background colour is
    // needed because alpha is kept.
    if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) == 0) {
        return std::nullopt;
    }
    return result;
}

/// Pixels within a small distance of the colour.
int pixelsNear(const Image& image, int r, int g, int b) {
    int found = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        // Adds 1 when the three channel differences sum to less than 40; alpha is ignored. Against
        // 0x0072b2, a pixel 16 off in red alone counts, and one 20 off in both red and green does
        // not.
        found +=
            std::abs(image.rgba[i] - r) + std::abs(image.rgba[i + 1] - g) + std::abs(image.rgba[i + 2] - b) <
            40;
    }
    return found;
}

class BrowserTest : public ::testing::Test {
  protected:
    // Makes the report once for each test and prepares the browser's command line. A skip or a
    // failed assertion here keeps the test body from running. The relative names, such as . and
    // report.html, must resolve to the scratch directory the fixture data went into.
    void SetUp() override {
        if (run("command -v chromium >/dev/null 2>&1").status != 0) {
            GTEST_SKIP()
                << "chromium is not installed (Debian package chromium, in scripts/debian-packages.txt)";
        }
        report_fixture::write(directory);
        // The C locale holds the page to the English titles and labels that the test looks for.
        ASSERT_EQ(run("env LC_ALL=C LANGUAGE= '" RAVIK_REPORT "' -d . --html report.html >/dev/null").status,
                  0);
        // Its own profile and home, so parallel runs never share a browser.
        chromium = "env HOME='" + directory.path().string() +
                   "' timeout 90 chromium --headless --no-sandbox " +
                   "--disable-gpu --disable-dev-shm-usage --no-first-run --user-data-dir='" +
                   (directory.path() / "profile").string() + "' ";
        // The path is absolute, so the address gets its third slash from it; the single quotes are
        // for the shell.
        page = "'file://" + (directory.path() / "report.html").string() + "'";
    }

    test_support::ScratchDirectory directory{"ravik-browser"};
    std::string chromium;
    std::string page;
};

TEST_F(BrowserTest, ChartsAreInTheBrowsersDomWithTheirLabelsAndOnItsScreenshot) {
    const Command dom = run(chromium + "--dump-dom " + page + " 2>chromium.log");
    // A browser that cannot start, or is stopped by the 90 second timeout, skips the test with the
    // start of its log. Once the DOM has come out, a failing screenshot run is a real failure.
    if (dom.status != 0 || dom.out.find("<html") == std::string::npos) {
        GTEST_SKIP() << "chromium could not start here (status " << dom.status
                     << "): " << directory.read("chromium.log").value_or("").substr(0, 400);
    }
    // Three charts for taro, none for hanako, a keyboard for each; every one labelled.
    EXPECT_EQ(count(dom.out, "<svg class=\"chart\""), 3u);
    EXPECT_EQ(count(dom.out, "<svg class=\"keyboard\""), 2u);
    for (const char* title : {"Level per kind over time", "Correct rate per challenge",
                              "Seconds per challenge", "Keys most often missed on the PC-9801 keyboard"}) {
        // With the > and the closing tag around it, the text must be the whole title and not part
        // of a longer one.
        EXPECT_NE(dom.out.find(std::string(">") + title + "</title>"), std::string::npos) << title;
    }
    EXPECT_EQ(count(dom.out, "<circle class=\"point\""), 12u);  // four challenges in each of three charts
    EXPECT_NE(dom.out.find(">Date</text>"), std::string::npos);
    EXPECT_NE(dom.out.find(">Correct rate (%)</text>"), std::string::npos);
    // Two keys are missed twice in taro's history: 0x26 as ; in the second and fourth challenges,
    // and 0x1D once as a and once as ﾁ.
    EXPECT_EQ(count(dom.out, "data-wrong=\"2\""), 2u);

    // The screenshot covers just the window, so the window is made tall enough for the charts, and
    // the picture must come out at exactly that size.
    const Command shot = run(chromium + "--window-size=1000,2600 --screenshot='" +
                             (directory.path() / "report.png").string() + "' " + page + " >/dev/null 2>&1");
    ASSERT_EQ(shot.status, 0);
    const auto image = readPng((directory.path() / "report.png").string());
    ASSERT_TRUE(image) << "the screenshot is not a PNG";
    EXPECT_EQ(image->width, 1000);
    EXPECT_EQ(image->height, 2600);
    std::set<std::uint32_t> colours;
    // Every seventh pixel is enough to tell a drawn page from a blank one, and keeps the set cheap
    // to fill: about 371,000 samples of 2,600,000 pixels.
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 7) {
        colours.insert(
            static_cast<std::uint32_t>(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]));
    }
    EXPECT_GT(colours.size(), 20u) << "the page looks blank";
    // The alphabet's line and the two reddest keys of the heat map were painted.
    EXPECT_GT(pixelsNear(*image, 0x00, 0x72, 0xb2), 200);
    EXPECT_GT(pixelsNear(*image, 0xb2, 0x18, 0x2b), 1000);
    std::printf("screenshot %dx%d with %zu colours: %s\n", image->width, image->height, colours.size(),
                (directory.path() / "report.png").c_str());
}

}  // namespace
