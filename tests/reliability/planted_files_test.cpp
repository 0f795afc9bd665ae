// Links, FIFOs and devices planted where the program writes a learner's progress: the level
// file, the history, the result journal, the lock, the learners' folder and a learner's folder.
// The real program never writes through them, never blocks on them, says so, and keeps the
// level it won where it belongs (or in memory, where the place itself is not the data folder's).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "scratch_directory.h"
#include "tests/support/command_output.h"

namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::writeFile;

const std::string PASS_ALPHABET_1_AND_GOODBYE =
    "key 2\nkey S\nkey A\nkey K\nkey D\nkey F\nkey S\nkey D\nkey A\nkey L\nkey F\nkey ;\nkey J\nkey ESC\n"
    "key 5\nkey SPACE\n";

struct ProgramRun {
    int status = -1;
    std::string errors;
};

/// The program in the current folder, stopped after 20 s if it blocks.
ProgramRun runProgram(const fs::path& outside, const std::string& arguments) {
    writeFile(outside / "script.txt", PASS_ALPHABET_1_AND_GOODBYE);
    const auto output = test_support::runCommand("timeout 20 '" RAVIK_HEADLESS_PATH "' " + arguments + " '" +
                                                 (outside / "script.txt").string() + "' 2>'" +
                                                 (outside / "errors.txt").string() + "' >/dev/null");
    return {output.status, readFile(outside / "errors.txt").value_or("")};
}

enum class Plant { LINK_TO_FILE, LINK_TO_FOLDER, FIFO, DEVICE };

struct Case {
    /// Where, relative to the data folder (learners/taro is the learner's folder).
    const char* path;
    Plant plant;
    /// Run with --learner taro.
    bool learner;
    /// The level won is then in this folder's ravika.lvl (relative), or only in memory ("").
    const char* levelFolder;
    /// Standard error names this.
    const char* told;
};

/// Plants the case's file, runs the program and checks what it did.
void checkPlanted(const Case& c) {
    {
        SCOPED_TRACE(std::string(c.path) + " as plant " + std::to_string(static_cast<int>(c.plant)));
        ScratchDirectory outside("ravik-outside");
        ScratchDirectory data("ravik-planted");
        ASSERT_GT(data.copyShippedData(), 0);
        const fs::path target = outside.path() / "someone-elses";
        if (c.plant == Plant::LINK_TO_FOLDER) {
            fs::create_directories(target);
        } else {
            writeFile(target, "precious");
        }
        if (c.learner) {
            fs::create_directories(data.path() / "learners/taro");
        }
        const fs::path planted = data.path() / c.path;
        if (c.plant == Plant::LINK_TO_FOLDER) {
            fs::remove_all(planted);
        }
        fs::create_directories(planted.parent_path());
        switch (c.plant) {
            case Plant::LINK_TO_FILE:
            case Plant::LINK_TO_FOLDER:
                fs::create_symlink(target, planted);
                break;
            case Plant::FIFO:
                ASSERT_EQ(::mkfifo(planted.c_str(), 0666), 0);
                break;
            case Plant::DEVICE:
                // /dev/null's numbers: a write would vanish into it.
                ASSERT_EQ(::mknod(planted.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0)
                    << std::strerror(errno);
                break;
        }

        const ProgramRun run = runProgram(outside.path(), c.learner ? "--learner taro" : "");
        EXPECT_EQ(run.status, 0) << run.errors;
        if (c.plant == Plant::LINK_TO_FOLDER) {
            EXPECT_TRUE(fs::is_empty(target)) << "something was written into the linked folder";
        } else {
            EXPECT_EQ(readFile(target), "precious") << "the link's target was written";
        }
        EXPECT_NE(run.errors.find(c.told), std::string::npos) << run.errors;
        if (*c.levelFolder != '\0') {
            const fs::path level = data.path() / c.levelFolder / "ravika.lvl";
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(level)));
            EXPECT_EQ(readFile(level), "2");
        }
    }
}

TEST(PlantedFiles, NothingIsWrittenThroughThemNothingBlocksAndItIsTold) {
    const Case cases[] = {
        {"ravika.lvl", Plant::LINK_TO_FILE, false, ".", "ravika.lvl"},
        {"ravika.lvl", Plant::FIFO, false, ".", "ravika.lvl"},
        {"learners/taro/ravika.lvl", Plant::LINK_TO_FILE, true, "learners/taro", "ravika.lvl"},
        {"history.jsonl", Plant::LINK_TO_FILE, false, ".", "history.jsonl"},
        {"history.jsonl", Plant::FIFO, false, ".", "history.jsonl"},
        {".pending-result", Plant::LINK_TO_FILE, false, ".", ""},
        {".pending-result", Plant::FIFO, false, ".", ""},
        {".ravik-lock", Plant::LINK_TO_FILE, false, ".", ".ravik-lock"},
        {".ravik-lock", Plant::FIFO, false, ".", ".ravik-lock"},
        {"learners/taro", Plant::LINK_TO_FOLDER, true, "", "learners/taro"},
        {"learners", Plant::LINK_TO_FOLDER, true, "", "learners"},
        // A staging folder of a take-over as a link: the data folder's progress stays.
        {"learners/.migrating-taro", Plant::LINK_TO_FOLDER, false, ".", ""},
    };
    for (const Case& c : cases) {
        checkPlanted(c);
    }
}

TEST(PlantedFiles, ADeviceInTheirPlaceIsNeverWritten) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making a device node needs root (CAP_MKNOD)";
    }
    const Case cases[] = {
        {"ravika.lvl", Plant::DEVICE, false, ".", "ravika.lvl"},
        {"history.jsonl", Plant::DEVICE, false, ".", "history.jsonl"},
        {".pending-result", Plant::DEVICE, false, ".", ""},
        {".ravik-lock", Plant::DEVICE, false, ".", ".ravik-lock"},
    };
    for (const Case& c : cases) {
        checkPlanted(c);
    }
}

}  // namespace
