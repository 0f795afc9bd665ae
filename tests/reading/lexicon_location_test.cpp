// The shipped lexicon is found relative to the executable, so that a build tree and an install
// under any prefix read letters, symbols and misread words alike.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "reading/reading_lexicon.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

TEST(ReadingLexiconLocation, BesideTheExecutableOrInTheInstallsShareFolder) {
    test_support::ScratchDirectory scratch("ravik-lexicon");
    const fs::path prefix = scratch.path() / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "libexec" / "ravik");
    fs::create_directories(prefix / "share" / "ravik");
    fs::create_directories(scratch.path() / "build" / "bin");
    test_support::writeFile(prefix / "share" / "ravik" / "reading_lexicon.txt", "name\ta\tエー\n");
    test_support::writeFile(scratch.path() / "build" / "bin" / "reading_lexicon.txt", "name\ta\tエー\n");

    EXPECT_EQ(reading::findReadingLexicon(prefix / "bin"),
              prefix / "share" / "ravik" / "reading_lexicon.txt");
    EXPECT_EQ(reading::findReadingLexicon(prefix / "libexec" / "ravik"),
              prefix / "share" / "ravik" / "reading_lexicon.txt");
    EXPECT_EQ(reading::findReadingLexicon(scratch.path() / "build" / "bin"),
              scratch.path() / "build" / "bin" / "reading_lexicon.txt")
        << "a build tree has it beside the executable";
    EXPECT_EQ(reading::findReadingLexicon(scratch.path() / "elsewhere"), std::nullopt);
}

/// Runs a command and returns its standard output; the exit status in status.
std::string run(const std::string& command, int& status) {
    const test_support::CommandOutput output = test_support::runCommand(command);
    status = output.status;
    return output.out;
}

// What used to go wrong: an install under another prefix than the configured one found no
// lexicon, so ^ and ; were dropped and 誤答数 was misread.
TEST(ReadingLexiconLocation, AnInstallUnderAnyPrefixReadsWithTheShippedLexicon) {
    if (!fs::is_regular_file(fs::path(RAVIK_BUILD_DIR) / "bin" / "ravik-speak")) {
        GTEST_SKIP() << "ravik-speak is not built";
    }
    test_support::ScratchDirectory scratch("ravik-install");
    const fs::path prefix = scratch.path() / "some" / "where";
    int status = 0;
    run("'" CMAKE_COMMAND "' --install '" RAVIK_BUILD_DIR "' --prefix '" + prefix.string() +
            "' >/dev/null 2>&1",
        status);
    ASSERT_EQ(status, 0) << "cmake --install failed";
    // The program also runs from libexec/ravik/, as the main program does.
    fs::copy_file(prefix / "bin" / "ravik-speak", prefix / "libexec" / "ravik" / "ravik-speak",
                  fs::copy_options::overwrite_existing);

    for (const fs::path& program :
         {prefix / "bin" / "ravik-speak", prefix / "libexec" / "ravik" / "ravik-speak"}) {
        const std::string out = run("cd / && '" + program.string() + "' --reading '^ ; 誤答数'", status);
        EXPECT_EQ(status, 0) << program;
        EXPECT_NE(out.find("キャレット"), std::string::npos) << program << ": " << out;
        EXPECT_NE(out.find("セミコロン"), std::string::npos) << program << ": " << out;
        EXPECT_NE(out.find("ゴトースー"), std::string::npos) << program << ": " << out;
    }
    // What the built-in voice says, as espeak-ng reports it: ン before b is m.
    const std::string phonemes =
        run("cd / && '" + (prefix / "bin" / "ravik-speak").string() + "' --phonemes 'ゼンブ'", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(phonemes.find("mb"), std::string::npos) << phonemes;
}

}  // namespace
