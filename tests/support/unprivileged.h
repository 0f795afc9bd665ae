#pragma once
// Permission tests as an ordinary user. Root reads and writes whatever the permission bits say,
// and CI runs the tests as root, where such a test would test nothing: so the test's body runs
// in a child process that, when the test runs as root, first hands its folder to nobody and
// becomes nobody. The child's failures are printed there as usual and fail the calling test.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace test_support {

/// Debian's nobody and nogroup.
constexpr uid_t UNPRIVILEGED_UID = 65534;
constexpr gid_t UNPRIVILEGED_GID = 65534;

/// Runs body() as an unprivileged user, in a child process, with the current folder as it is.
/// `folder` (the test's scratch folder, with everything in it) is made that user's first.
template <typename Body>
void runUnprivileged(const std::filesystem::path& folder, Body body) {
    constexpr int CANNOT_DROP = 3;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "cannot fork";
    if (child == 0) {
        if (::geteuid() == 0) {
            std::error_code error;
            bool handedOver = ::chown(folder.c_str(), UNPRIVILEGED_UID, UNPRIVILEGED_GID) == 0;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
                handedOver =
                    handedOver && ::lchown(entry.path().c_str(), UNPRIVILEGED_UID, UNPRIVILEGED_GID) == 0;
            }
            if (error || !handedOver || ::setgroups(0, nullptr) != 0 || ::setgid(UNPRIVILEGED_GID) != 0 ||
                ::setuid(UNPRIVILEGED_UID) != 0 || ::geteuid() == 0) {
                ::_exit(CANNOT_DROP);
            }
        }
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged part ended by signal " << WTERMSIG(status);
    ASSERT_NE(WEXITSTATUS(status), CANNOT_DROP)
        << "as root, cannot hand " << folder << " to nobody and become nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged part failed (its failures are printed above)";
}

}  // namespace test_support
