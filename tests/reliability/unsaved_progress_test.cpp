// The whole program in a data folder where nothing can be saved: a read-only folder and a full
// disk. The learner passes a level, hears once that it could not be saved, and goes on at the
// level reached; standard error has one line; the folder is as it was.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fault_injection.h"
#include "tests/support/command_output.h"

namespace {

namespace fs = std::filesystem;
using fault_injection::TmpfsMount;

struct ProgramRun {
    int status = -1;
    std::vector<std::string> spoken;
    std::string errors;
};

/// locale: variables to run the program with (the test's own environment by default).
ProgramRun runHeadless(const fs::path& folder, const std::string& script, const std::string& locale = "") {
    // The script and standard error live outside the folder, which may take nothing.
    const fs::path scratch = fs::temp_directory_path() / ("ravik-unsaved-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::ofstream(scratch / "script.txt") << script;
    const std::string command = "cd '" + folder.string() + "' && " + locale + " '" RAVIK_HEADLESS_PATH "' '" +
                                (scratch / "script.txt").string() + "' 2>'" +
                                (scratch / "errors.txt").string() + "'";
    ProgramRun result;
    const test_support::CommandOutput run = test_support::runCommand(command);
    result.status = run.status;
    result.spoken = run.spoken();
    std::ifstream errors(scratch / "errors.txt");
    result.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    fs::remove_all(scratch);
    return result;
}

/// Alphabet level 1 passed, then the alphabet challenge again (stopped at once), then goodbye.
const std::string SCRIPT =
    "key 2\nkey S\nkey A\nkey K\nkey D\nkey F\nkey S\nkey D\nkey A\nkey L\nkey F\nkey ;\n"
    "key J\nkey ESC\nkey 2\nkey ESC SHIFT\nkey 5\nkey SPACE\n";

void copyShippedData(const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(std::getenv("RAVIK_DATA_DIR"))) {
        const std::string name = entry.path().filename().string();
        if (name == "ravik.dat" || name.ends_with(".MON")) {
            fs::copy_file(entry.path(), to / name);
        }
    }
}

TEST(UnsavedProgress, NothingSavedIsSaidOnceAndTheLearnerGoesOnAtTheLevelReached) {
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
        TmpfsMount mount("size=256k");
        if (!mount.mounted()) {
            GTEST_SKIP()
                << "a read-only folder and a full disk need a tmpfs of their own, and mounting one failed: "
                << mount.error();
        }
        copyShippedData(mount.path());
        if (readOnly) {
            ASSERT_TRUE(mount.makeReadOnly());
        } else {
            std::ofstream filler(mount.path() / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        std::vector<std::string> before;
        for (const auto& entry : fs::directory_iterator(mount.path())) {
            before.push_back(entry.path().filename().string());
        }

        const ProgramRun result = runHeadless(mount.path(), SCRIPT);
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(std::count(result.spoken.begin(), result.spoken.end(),
                             "記録を保存できなかったよ。先生に知らせてね"),
                  1);
        // The level reached in memory: the next challenge is level 2.
        EXPECT_EQ(std::count(result.spoken.begin(), result.spoken.end(), "あなたのレベルは2だよ"), 1);
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_NE(result.errors.find(readOnly ? "Read-only file system" : "No space left"), std::string::npos)
            << result.errors;
        std::vector<std::string> after;
        for (const auto& entry : fs::directory_iterator(mount.path())) {
            // The empty lock file of the one program on this progress needs no space and stays.
            if (entry.path().filename() != ".ravik-lock" || fs::file_size(entry.path()) != 0) {
                after.push_back(entry.path().filename().string());
            }
        }
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "no level file, temporary, history or empty log is left behind";
    }
}

TEST(UnsavedProgress, UnderAJapaneseLocaleTheLineOnStandardErrorIsInJapanese) {
    // LANG=ja_JP.UTF-8, as a Japanese desktop sets it.
    if (std::system("locale -a 2>/dev/null | grep -qi '^ja_JP.utf-\\?8$'") != 0) {
        GTEST_SKIP() << "the ja_JP.UTF-8 locale is not installed (scripts/install-deps.sh --test makes it)";
    }
    TmpfsMount mount("size=256k");
    if (!mount.mounted()) {
        GTEST_SKIP() << "a read-only folder needs a tmpfs of its own, and mounting one failed: "
                     << mount.error();
    }
    copyShippedData(mount.path());
    ASSERT_TRUE(mount.makeReadOnly());

    const ProgramRun result = runHeadless(mount.path(), SCRIPT, "env -u LC_ALL -u LANGUAGE LANG=ja_JP.UTF-8");
    EXPECT_EQ(result.status, 0) << result.errors;
    ASSERT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    // The system's reason between them is in Japanese too where glibc's translations are installed.
    EXPECT_TRUE(result.errors.starts_with("ravik: 挑戦の記録を保存できません: ")) << result.errors;
    EXPECT_TRUE(result.errors.ends_with("。今回の進み具合はメモリーの中だけに残り、保存されません\n"))
        << result.errors;
    EXPECT_EQ(result.errors.find("cannot"), std::string::npos) << result.errors;
}

}  // namespace
