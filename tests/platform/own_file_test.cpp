// The learner's own files: a replaced file keeps its permission bits, one that may not be written
// is refused and kept, a created file never replaces one that is there, and no temporary file is
// left behind by any of them.

#include "platform/own_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/result_assertions.h"
#include "tests/support/scratch_directory.h"
#include "tests/support/unprivileged.h"

namespace {

using test_support::readFile;

TEST(OwnFile, AReplacedFileKeepsItsModeAndACreatedOneNeverReplaces) {
    const test_support::ScratchDirectory directory{"ravik-own-file"};
    ASSERT_TRUE(platform::replaceOwnFile(".", "ravika.lvl", "1"));
    ::chmod("ravika.lvl", 0604);
    const platform::OwnFileWrite replaced = platform::replaceOwnFile(".", "ravika.lvl", "2");
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced.value_or(platform::Intruder::SOCKET), platform::Intruder::NONE);
    EXPECT_EQ(readFile("ravika.lvl"), "2");
    EXPECT_EQ(test_support::permissionBits("ravika.lvl"), 0604u);

    ASSERT_TRUE(platform::createOwnFile(".", "journal", "first"));
    const platform::FileWrite again = platform::createOwnFile(".", "journal", "second");
    EXPECT_FALSE(again);
    EXPECT_EQ(test_support::errorNumberOf(again), EEXIST);
    EXPECT_EQ(readFile("journal"), "first");
    EXPECT_EQ(test_support::namesIn("."), (std::set<std::string>{"journal", "ravika.lvl"}));
}

TEST(OwnFile, AFileThatMayNotBeWrittenIsRefusedAndKept) {
    const test_support::ScratchDirectory directory{"ravik-own-file"};
    directory.write("ravika.lvl", "3");
    ::chmod("ravika.lvl", 0444);
    test_support::runUnprivileged(directory.path(), [] {
        const platform::OwnFileWrite refused = platform::replaceOwnFile(".", "ravika.lvl", "4");
        EXPECT_FALSE(refused);
        EXPECT_EQ(test_support::errorNumberOf(refused), EACCES);
        EXPECT_EQ(readFile("ravika.lvl"), "3");
        EXPECT_EQ(test_support::namesIn("."), (std::set<std::string>{"ravika.lvl"}));
    });
}

}  // namespace
