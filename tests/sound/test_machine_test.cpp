// The virtual machine the ALSA tests run in (tests/support/alsa_vm/virtual_machine.h): a command
// gets its arguments, environment and folder, sees the host's files read-only under the test
// kernel, hands back its output, status and files; and one that never ends is killed at the limit.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/sound/only_when_asked.h"
#include "tests/support/alsa_vm/virtual_machine.h"
#include "tests/support/scratch_directory.h"

namespace {

// Adds nothing to its base; it gives these tests their suite name.
class TestMachine : public test_support::OnlyWhenTheMachineIsTested {};

using test_support::vm::Command;
using test_support::vm::Machine;
using test_support::vm::MachineRun;

TEST_F(TestMachine, RunsTheCommandInTheHostsFilesUnderTheTestKernel) {
    Command command;
    // The script tries one promise after another: folder, environment, kernel, separate error
    // output, host files readable, root not writable, a file handed back. It ends with 3, a status
    // that neither a plain success nor the -1 of a killed command could be mistaken for.
    command.arguments = {
        "/bin/sh", "-c",
        "pwd; printf '%s\\n' \"$WORDS\"; uname -r; echo complaint >&2\n"
        "test -r /usr/share/alsa/alsa.conf && echo host-files\n"
        "touch /usr/ravik-vm-probe 2>/dev/null && echo root-writable || echo root-read-only\n"
        "echo left > \"$RAVIK_VM_RESULTS/left.txt\"; exit 3"};
    command.workingDirectory = "/usr/share";
    // Quotes, a dollar, a semicolon and backticks: one more round of shell expansion on the way
    // into the machine would change this text.
    command.environment = {{"PATH", "/usr/bin:/bin"}, {"WORDS", "it's \"quoted\", $HOME; `not run`"}};
    const MachineRun run = test_support::vm::runInMachine(command, Machine{});
    // Asked before the failure, so that a host which cannot run the machine skips the test and
    // does not fail it.
    if (!run.unavailable.empty()) {
        GTEST_SKIP() << run.unavailable;
    }
    ASSERT_EQ(run.failure, "") << run.report();
    EXPECT_EQ(run.status, 3) << run.report();
    EXPECT_EQ(run.out, "/usr/share\nit's \"quoted\", $HOME; `not run`\n" +
                           test_support::vm::findTestKernel().kernel.version +
                           "\nhost-files\nroot-read-only\n")
        << run.report();
    EXPECT_EQ(run.err, "complaint\n");
    EXPECT_EQ(test_support::readFile(run.results() / "left.txt"), "left\n");
}

TEST_F(TestMachine, AProgramAndFolderInTheHostsTmpAreSeenThereThoughTheMachinesTmpIsItsOwn) {
    // As when the project is checked out under /tmp: the test binary and its folder lie there.
    char pattern[] = "/tmp/ravik-vm-checkout-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::filesystem::path checkout = pattern;
    std::filesystem::create_directories(checkout / "build");
    const std::filesystem::path program = checkout / "build" / "probe.sh";
    // The relative path to the marker works only if the folder above the working one is visible
    // too. The unnamed stream closes at the end of the statement, so the script is complete before
    // it is run.
    std::ofstream(program) << "#!/bin/sh\npwd; cat ../marker; touch /tmp/writable && echo tmp-writable\n";
    // The script is started by its own path, not handed to a shell, so it needs the execute bit.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::ofstream(checkout / "marker") << "seen\n";
    Command command;
    command.arguments = {program.string()};
    command.workingDirectory = checkout / "build";
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    const MachineRun run = test_support::vm::runInMachine(command, Machine{});
    // Cleared away before the skip and the checks, which may return early.
    std::filesystem::remove_all(checkout);
    if (!run.unavailable.empty()) {
        GTEST_SKIP() << run.unavailable;
    }
    ASSERT_EQ(run.failure, "") << run.report();
    EXPECT_EQ(run.out, (checkout / "build").string() + "\nseen\ntmp-writable\n") << run.report();
}

TEST_F(TestMachine, ACommandThatDoesNotEndIsKilledAtTheLimit) {
    Command command;
    command.arguments = {"/bin/sleep", "600"};
    Machine machine;
    machine.limit = std::chrono::seconds(8);
    const auto started = std::chrono::steady_clock::now();
    const MachineRun run = test_support::vm::runInMachine(command, machine);
    if (!run.unavailable.empty()) {
        GTEST_SKIP() << run.unavailable;
    }
    // 8 s of limit plus 10 s to spare for starting and ending the machine, still far below the 600
    // s the command would sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(18));
    // A failure is expected here, and its text has to name the limit that was set.
    EXPECT_NE(run.failure.find("within 8 s"), std::string::npos) << run.report();
    EXPECT_EQ(run.status, -1);
}

}  // namespace
