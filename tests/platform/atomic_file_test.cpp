// The one writer of whole files: what it keeps of the file it replaces (mode, a symbolic link),
// what it leaves when the last step fails, and what it writes straight through (FIFOs, devices,
// descriptors) rather than renaming over.

#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "tests/support/result_assertions.h"
#include "tests/support/scratch_directory.h"

namespace {

namespace fs = std::filesystem;
using platform::writeFileAtomically;
using test_support::readFile;

/// The umask of the test process for as long as this lives.
class Umask {
  public:
    explicit Umask(mode_t mask) : previous_(::umask(mask)) {}
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t previous_;
};

TEST(AtomicFile, ANewFileFollowsTheUmaskAReplacedOneKeepsItsModeAndALinkStaysALink) {
    test_support::ScratchDirectory directory{"ravik-atomic-file"};
    const Umask mask(027);
    ASSERT_TRUE(writeFileAtomically("new.txt", "first"));
    EXPECT_EQ(readFile("new.txt"), "first");
    EXPECT_EQ(test_support::permissionBits("new.txt"), 0640u);

    ::chmod("new.txt", 0604);
    ASSERT_TRUE(writeFileAtomically("new.txt", "second"));
    EXPECT_EQ(readFile("new.txt"), "second");
    EXPECT_EQ(test_support::permissionBits("new.txt"), 0604u);

    // A link is followed: the file it names gets the bytes, the link itself is left.
    fs::create_directory("real");
    directory.write("real/target.txt", "old");
    fs::create_symlink("real/target.txt", "link.txt");
    ASSERT_TRUE(writeFileAtomically("link.txt", "through the link"));
    EXPECT_TRUE(fs::is_symlink("link.txt"));
    EXPECT_EQ(readFile("real/target.txt"), "through the link");
    EXPECT_EQ(test_support::namesIn("."), (std::set<std::string>{"link.txt", "new.txt", "real"}));
    EXPECT_EQ(fs::directory_iterator("real")->path().filename(), "target.txt");
}

TEST(AtomicFile, WhenTheLastStepFailsTheOldFileStaysAndTheTemporaryGoes) {
    test_support::ScratchDirectory directory{"ravik-atomic-file"};
    directory.write("kept.txt", "old bytes");
    struct Case {
        int errorSet;
        std::string reason;
    };
    for (const Case& c : {Case{EXDEV, std::strerror(EXDEV)}, Case{0, "no reason given"}}) {
        SCOPED_TRACE(c.reason);
        std::string movedFrom;
        const platform::FileWrite result =
            writeFileAtomically("kept.txt", "new bytes", [&](const fs::path& from, const fs::path&) {
                movedFrom = from.string();
                EXPECT_EQ(readFile(from), "new bytes") << "the temporary is complete before the move";
                errno = c.errorSet;
                return false;
            });
        EXPECT_FALSE(result);
        EXPECT_EQ(test_support::errorNumberOf(result), c.errorSet);
        EXPECT_EQ(platform::describeFailure(result, "no reason given"), c.reason);
        EXPECT_TRUE(movedFrom.starts_with("kept.txt.") && movedFrom.ends_with(".tmp")) << movedFrom;
        EXPECT_EQ(readFile("kept.txt"), "old bytes");
        EXPECT_EQ(test_support::namesIn("."), std::set<std::string>{"kept.txt"});
    }
    // Nothing is created where the file cannot be.
    fs::create_directory("folder");
    EXPECT_EQ(test_support::errorNumberOf(writeFileAtomically("folder", "x")), EISDIR);
    EXPECT_EQ(test_support::errorNumberOf(writeFileAtomically("missing/file.txt", "x")), ENOENT);
    EXPECT_TRUE(fs::is_empty("folder"));
    EXPECT_EQ(test_support::namesIn("."), (std::set<std::string>{"folder", "kept.txt"}));
}

TEST(AtomicFile, AFileThatMayNotBeWrittenIsNotReplacedThoughItsFolderMayBe) {
    // The folder lets anyone make and rename files, the file lets nobody but its owner write: a
    // rename would replace it all the same, so the writer refuses, as opening the file would.
    // Root writes through permission bits, so as root the writer runs as nobody in a child.
    test_support::ScratchDirectory directory{"ravik-atomic-file"};
    ::chmod(".", 0777);
    directory.write("theirs.txt", "not yours");
    ::chmod("theirs.txt", 0444);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        const platform::FileWrite result = writeFileAtomically("theirs.txt", "replaced");
        ::_exit(!result && result.failure().errorNumber == EACCES ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), 2) << "cannot become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write was not refused with EACCES";
    EXPECT_EQ(readFile("theirs.txt"), "not yours");
    EXPECT_EQ(test_support::namesIn("."), std::set<std::string>{"theirs.txt"});
}

TEST(AtomicFile, FifosDevicesAndDescriptorsAreWrittenStraightThrough) {
    test_support::ScratchDirectory directory{"ravik-atomic-file"};
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    std::string piped;
    std::thread reader([&piped] { piped = readFile("pipe").value_or(""); });
    const platform::FileWrite toPipe = writeFileAtomically("pipe", "down the pipe");
    reader.join();
    EXPECT_TRUE(toPipe) << std::strerror(test_support::errorNumberOf(toPipe));
    EXPECT_EQ(piped, "down the pipe");
    EXPECT_TRUE(fs::is_fifo("pipe"));

    EXPECT_TRUE(writeFileAtomically("/dev/null", "nothing"));

    // A descriptor's name writes through the descriptor, as the shell opened it: appending.
    directory.write("log.txt", "first line\n");
    const int appending = ::open("log.txt", O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        EXPECT_TRUE(writeFileAtomically(prefix + std::to_string(appending), prefix + "\n")) << prefix;
    }
    ::close(appending);
    EXPECT_EQ(readFile("log.txt"), "first line\n/dev/fd/\n/proc/self/fd/\n");
    EXPECT_EQ(test_support::errorNumberOf(writeFileAtomically("/dev/fd/" + std::to_string(appending), "x")),
              EBADF);
    EXPECT_EQ(test_support::namesIn("."), (std::set<std::string>{"log.txt", "pipe"}));
}

}  // namespace
