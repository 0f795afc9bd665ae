// Level files under injected faults: a directory that cannot be written, a full disk, a write
// that fails part way, a move that fails, and the program killed at any moment while it writes.
// In every case the level file holds the old level or the new one, never nothing.
//
// Tests run as root here, and root writes through permission bits: a read-only directory is a
// read-only mount, and where mounting is not allowed either the test says so and is skipped.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "app/level_store.h"
#include "fault_injection.h"
#include "learners/stale_temporaries.h"
#include "scratch_directory.h"

namespace {

using fault_injection::inChild;
using fault_injection::TmpfsMount;

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Files in the directory other than the level files: temporaries left behind.
int strayFiles(const std::filesystem::path& dir) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        count += name.ends_with(".lvl") ? 0 : 1;
    }
    return count;
}

void storeLevel(ChallengeKind kind, std::int16_t level) {
    LevelStore store;
    store.currentLevel = level;
    store.writeLevel(kind);
}

TEST(LevelFaults, ReadOnlyDirectoryKeepsTheOldLevel) {
    TmpfsMount mount("size=64k");
    if (!mount.mounted()) {
        GTEST_SKIP()
            << "a read-only directory needs a read-only mount here (root ignores permission bits), and "
               "mounting a tmpfs failed: "
            << mount.error();
    }
    std::filesystem::current_path(mount.path());
    storeLevel(KIND_KANA, 4);
    ASSERT_EQ(fileText("ravikk.lvl"), "4");
    ASSERT_TRUE(mount.makeReadOnly()) << std::strerror(errno);
    ASSERT_NE(::access(".", W_OK), 0) << "the remount left the directory writable";

    storeLevel(KIND_KANA, 5);
    storeLevel(KIND_ALPHABET, 2);
    EXPECT_EQ(fileText("ravikk.lvl"), "4");
    EXPECT_FALSE(std::filesystem::exists("ravika.lvl"));
    EXPECT_EQ(strayFiles("."), 0);
    LevelStore reader;
    reader.readLevel(KIND_KANA);
    EXPECT_EQ(reader.currentLevel, 4);
}

TEST(LevelFaults, FullDiskKeepsTheOldLevel) {
    TmpfsMount mount("size=8k");
    if (!mount.mounted()) {
        GTEST_SKIP() << "a full disk needs a small tmpfs, and mounting one failed: " << mount.error();
    }
    std::filesystem::current_path(mount.path());
    storeLevel(KIND_OTHER, 3);
    ASSERT_EQ(fileText("raviko.lvl"), "3");
    // Fill every block that is left.
    {
        std::ofstream filler("filler", std::ios::binary);
        const std::string block(512, 'x');
        for (int i = 0; i < 1000 && filler; ++i) {
            filler.write(block.data(), static_cast<std::streamsize>(block.size()));
            filler.flush();
        }
    }
    std::ofstream probe("probe", std::ios::binary);
    probe << "1";
    probe.flush();
    probe.close();
    if (std::filesystem::exists("probe") && std::filesystem::file_size("probe") > 0) {
        GTEST_SKIP() << "the tmpfs did not fill up";
    }
    std::filesystem::remove("probe");

    storeLevel(KIND_OTHER, 7);
    EXPECT_EQ(fileText("raviko.lvl"), "3");
    std::filesystem::remove("filler");
    EXPECT_EQ(strayFiles("."), 0);
    // Room again: the next write goes through.
    storeLevel(KIND_OTHER, 8);
    EXPECT_EQ(fileText("raviko.lvl"), "8");
}

TEST(LevelFaults, WriteThatFailsPartWayKeepsTheOldLevel) {
    // A file size limit of one byte: the second digit of "12" cannot be written (EFBIG, with
    // SIGXFSZ ignored so the process lives on), which is a short write then a failure.
    ScratchDirectory directory;
    storeLevel(KIND_ALPHABET, 9);
    const int status = inChild([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1, 1};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(2);
        }
        storeLevel(KIND_ALPHABET, 12);
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(fileText("ravika.lvl"), "9");
    EXPECT_EQ(strayFiles("."), 0);
}

TEST(LevelFaults, MoveThatFailsKeepsTheOldLevelAndRemovesTheTemporary) {
    ScratchDirectory directory;
    storeLevel(KIND_KANA, 6);
    LevelStore failing([](const std::filesystem::path&, const std::filesystem::path&) { return false; });
    failing.currentLevel = 7;
    failing.writeLevel(KIND_KANA);
    EXPECT_EQ(fileText("ravikk.lvl"), "6");
    EXPECT_EQ(strayFiles("."), 0);
}

TEST(LevelFaults, LevelFileInPlaceOfADirectoryEntryKeepsTheLevelInMemory) {
    // A directory where the level file should be: nothing can replace it, and nothing breaks.
    ScratchDirectory directory;
    std::filesystem::create_directory("ravikk.lvl");
    LevelStore store;
    store.currentLevel = 3;
    store.writeLevel(KIND_KANA);
    EXPECT_EQ(store.currentLevel, 3);
    EXPECT_TRUE(std::filesystem::is_directory("ravikk.lvl"));
    EXPECT_EQ(strayFiles("."), 0);
}

TEST(LevelFaults, KilledAtAnyMomentWhileWritingLeavesTheOldOrTheNewLevel) {
    ScratchDirectory directory;
    const unsigned seed = 20261220;
    std::mt19937 random(seed);
    constexpr int KILLS = 150;
    int lost = 0;
    int torn = 0;
    int left = 0;
    for (int round = 0; round < KILLS; ++round) {
        storeLevel(KIND_OTHER, 1);
        const pid_t child = ::fork();
        if (child == 0) {
            // Levels 1 to 9 over and over, as fast as the file can be replaced.
            for (int i = 0;; ++i) {
                storeLevel(KIND_OTHER, static_cast<std::int16_t>(i % 9 + 1));
            }
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        if (!std::filesystem::exists("raviko.lvl")) {
            ++lost;
            continue;
        }
        const std::string text = fileText("raviko.lvl");
        if (text.size() != 1 || text[0] < '1' || text[0] > '9') {
            ++torn;
        }
        // What a killed writer leaves is its temporary file, never a broken level file; the next
        // start removes it, its writer being gone.
        left += learners::removeStaleLevelTemporaries(".");
        EXPECT_EQ(strayFiles("."), 0) << "round " << round;
    }
    std::printf(
        "level writes killed %d times (seed %u): %d levels lost, %d torn, %d temporaries left and removed\n",
        KILLS, seed, lost, torn, left);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(torn, 0);
}

}  // namespace
