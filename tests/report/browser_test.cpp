// The HTML report in a real browser: Debian's chromium, headless, with a profile folder of its
// own, loads the page from the file alone, and the charts are there in its DOM, labelled, and on
// its screenshot.

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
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
    if (dom.status != 0 || dom.out.find("<html") == std::string::npos) {
        GTEST_SKIP() << "chromium could not start here (status " << dom.status
                     << "): " << directory.read("chromium.log").value_or("").substr(0, 400);
    }
    // Three charts for taro, none for hanako, a keyboard of missed keys for each, and for taro,
    // whose keys were answered often enough, one of how sure he is; every one labelled.
    EXPECT_EQ(count(dom.out, "<svg class=\"chart\""), 3u);
    EXPECT_EQ(count(dom.out, "<svg class=\"keyboard\""), 3u);
    for (const char* title :
         {"Level reached per kind", "Seconds per challenge and the time limit",
          "Wrong answers per challenge and the error limit", "Keys most often missed on the PC-9801 keyboard",
          "How sure the learner is of each key (the practice drill's figures)"}) {
        EXPECT_NE(dom.out.find(std::string(">") + title + "</title>"), std::string::npos) << title;
    }
    EXPECT_EQ(count(dom.out, "<circle class=\"point\""), 12u);   // four challenges in each of three charts
    EXPECT_EQ(count(dom.out, "<text class=\"fail-mark\""), 3u);  // the kana fail, in each chart
    EXPECT_NE(dom.out.find(">Date</text>"), std::string::npos);
    EXPECT_NE(dom.out.find(">2026-12-20</text>"), std::string::npos);
    EXPECT_EQ(count(dom.out, "data-wrong=\"2\""), 2u);
    // The class overview: one row per learner, each linking to a part that is there.
    EXPECT_EQ(count(dom.out, "<tr><td><a href=\"#learner-[0-9]+\">"), 2u);
    for (const char* id : {"learner-1", "learner-2"}) {
        EXPECT_NE(dom.out.find(std::string("href=\"#") + id + "\""), std::string::npos) << id;
        EXPECT_NE(dom.out.find(std::string("<section class=\"learner\" id=\"") + id + "\""),
                  std::string::npos)
            << id;
    }

    const Command shot = run(chromium + "--window-size=1000,4200 --screenshot='" +
                             (directory.path() / "report.png").string() + "' " + page + " >/dev/null 2>&1");
    ASSERT_EQ(shot.status, 0);
    const auto image = readPng((directory.path() / "report.png").string());
    ASSERT_TRUE(image) << "the screenshot is not a PNG";
    EXPECT_EQ(image->width, 1000);
    EXPECT_EQ(image->height, 4200);
    std::set<std::uint32_t> colours;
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

TEST_F(BrowserTest, TheWordsPartIsInTheBrowsersDomAsTablesWithHeadersAndOnItsScreenshot) {
    report_fixture::writeWords(directory);
    ASSERT_EQ(
        run("env LC_ALL=C LANGUAGE= '" RAVIK_REPORT "' -d . --learner yuki --html report.html >/dev/null")
            .status,
        0);
    const Command dom = run(chromium + "--dump-dom " + page + " 2>chromium.log");
    if (dom.status != 0 || dom.out.find("<html") == std::string::npos) {
        GTEST_SKIP() << "chromium could not start here (status " << dom.status
                     << "): " << directory.read("chromium.log").value_or("").substr(0, 400);
    }
    // The three words tables as the browser parsed them: a head of column headers, then a row per
    // challenge, per word and per key.
    for (const auto& [table, rows] :
         {std::pair{"words-challenges", 6}, std::pair{"words", 5}, std::pair{"words-keys", 3}}) {
        const std::regex whole(
            std::string("<table class=\"") + table +
            "\"><thead><tr>(<th[^>]*>[^<]+</th>)+</tr></thead><tbody>((?!</tbody>).)*</tbody>");
        std::smatch found;
        ASSERT_TRUE(std::regex_search(dom.out, found, whole)) << table;
        EXPECT_EQ(count(found.str(), "<tr><td"), static_cast<std::size_t>(rows)) << table;
    }
    EXPECT_NE(dom.out.find(">Kana per minute per words challenge</title>"), std::string::npos);
    EXPECT_NE(dom.out.find(">Keys typed wrong in words on the PC-9801 keyboard</title>"), std::string::npos);
    EXPECT_EQ(count(dom.out, "data-words-wrong=\"4\""), 1u);

    const Command shot = run(chromium + "--window-size=1000,5000 --screenshot='" +
                             (directory.path() / "words.png").string() + "' " + page + " >/dev/null 2>&1");
    ASSERT_EQ(shot.status, 0);
    const auto image = readPng((directory.path() / "words.png").string());
    ASSERT_TRUE(image) << "the screenshot is not a PNG";
    // The words' line in the charts, and J, the key most often typed wrong, in the darkest red.
    EXPECT_GT(pixelsNear(*image, 0xe6, 0x9f, 0x00), 200);
    EXPECT_GT(pixelsNear(*image, 0xb2, 0x18, 0x2b), 500);
}

TEST_F(BrowserTest, PrintedEachLearnerStartsAPageAndNoHeadingEndsOne) {
    if (run("command -v pdftoppm >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1").status != 0) {
        GTEST_SKIP() << "pdftoppm and pdftotext are not installed (Debian package poppler-utils)";
    }
    // A class of five: taro with his challenges, hanako with a words level set, yuki with her words
    // challenges, two more with a long history each, so that a learner's part runs over a page.
    report_fixture::writeWords(directory);
    for (const char* name : {"jiro", "saburo"}) {
        std::filesystem::create_directories(directory.path() / "learners" / name);
        std::string lines;
        for (int copy = 0; copy < 12; ++copy) {
            for (auto record : report_fixture::taroHistory()) {
                record.time += copy * 86400 * 2;
                lines += learners::toJsonLine(record);
            }
        }
        directory.write(std::string("learners/") + name + "/history.jsonl", lines);
    }
    ASSERT_EQ(run("env LC_ALL=C LANGUAGE= '" RAVIK_REPORT "' -d . --html report.html >/dev/null").status, 0);
    const std::string pdf = (directory.path() / "report.pdf").string();
    const Command printed =
        run(chromium + "--no-pdf-header-footer --print-to-pdf='" + pdf + "' " + page + " >chromium.log 2>&1");
    if (printed.status != 0 || !std::filesystem::exists(pdf)) {
        GTEST_SKIP() << "chromium could not print here (status " << printed.status
                     << "): " << directory.read("chromium.log").value_or("").substr(0, 400);
    }
    // Every page rendered, and none blank.
    ASSERT_EQ(run("pdftoppm -r 30 -png '" + pdf + "' '" + (directory.path() / "page").string() + "'").status,
              0);
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        if (entry.path().filename().string().starts_with("page")) {
            pages.push_back(entry.path());
        }
    }
    std::sort(pages.begin(), pages.end());
    // The overview, then at least a page for each of the five learners.
    ASSERT_GE(pages.size(), 6u);
    for (const auto& file : pages) {
        const auto image = readPng(file.string());
        ASSERT_TRUE(image) << file;
        std::set<std::uint32_t> colours;
        for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
            colours.insert(static_cast<std::uint32_t>(image->rgba[i] << 16 | image->rgba[i + 1] << 8 |
                                                      image->rgba[i + 2]));
        }
        EXPECT_GT(colours.size(), 2u) << file << " is blank";
    }
    // Page by page as text: each learner's part starts on a page of its own, and no page ends in
    // a heading whose table or chart is on the next.
    const std::vector<std::string> headings = {"Practise next",
                                               "Level reached per kind",
                                               "Seconds per challenge and the time limit",
                                               "Wrong answers per challenge and the error limit",
                                               "Keys most often missed",
                                               "Words challenges",
                                               "Kana per minute per words challenge",
                                               "Words typed",
                                               "Keys most often typed wrong in words",
                                               "Recent challenges"};
    std::vector<std::string> firstLines;
    for (std::size_t n = 1; n <= pages.size(); ++n) {
        const Command text = run("pdftotext -layout -f " + std::to_string(n) + " -l " + std::to_string(n) +
                                 " '" + pdf + "' -");
        ASSERT_EQ(text.status, 0);
        std::vector<std::string> lines;
        std::istringstream in(text.out);
        for (std::string line; std::getline(in, line);) {
            const auto begin = line.find_first_not_of(" \f");
            if (begin != std::string::npos) {
                lines.push_back(line.substr(begin, line.find_last_not_of(' ') - begin + 1));
            }
        }
        ASSERT_FALSE(lines.empty()) << "page " << n;
        firstLines.push_back(lines.front());
        for (const auto& heading : headings) {
            EXPECT_NE(lines.back(), heading) << "page " << n << " ends in a heading";
        }
    }
    EXPECT_EQ(firstLines.front(), "RAVIK progress report");
    for (const char* learner : {"hanako", "jiro", "saburo", "taro", "yuki"}) {
        EXPECT_NE(std::find(firstLines.begin(), firstLines.end(), learner), firstLines.end())
            << learner << " does not start a page";
    }
}

}  // namespace
