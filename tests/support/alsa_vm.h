#pragma once
// A test that needs a real ALSA sound card runs itself inside a small virtual machine whose kernel
// has one: the loopback card (snd-aloop, card "Loopback"), whose capture side hands back what was
// played, through the kernel's own ALSA (its xruns, prepare, drop) and alsa-lib's plugins (dmix).
//
//     TEST(AlsaLoopback, ToneComesBack) {
//         if (!test_support::runInAlsaVm()) {
//             return;  // this test ran in the machine, and its result there is this test's
//         }
//         ...  // runs inside the machine only, as root, against hw:Loopback or default
//     }
//
// Outside the machine, runInAlsaVm() runs this same test binary (sanitizers and all) inside it
// with --gtest_filter naming this one test and RAVIK_IN_ALSA_VM=1, waits for it and makes its
// result this test's: passed; failed, with all the machine said; or skipped, with the reason, also
// when no machine can be started here (no QEMU, no test kernel). Inside, it returns true at once.
// The machine sees the host's files read-only, the test's working directory included; /tmp, /run
// and /dev/shm are its own; RAVIK_VM_RESULTS names a writable folder shared with the host (the
// test's output and status are kept there), removed after the run. Of the host's environment only
// the language, PATH, RAVIK_* and the sanitizers' options go in; SDL's audio driver is the tests'
// dummy one there too (tests/support/test_environment.cpp), so a test of SDL on ALSA sets
// SDL_AUDIODRIVER=alsa itself. On an emulated machine (no KVM), a stream's first fill of dmix's
// ring and the moments after it ends depend on timing; tests/sound/alsa_loopback_test.cpp says how
// its streams keep clear of that.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/alsa_vm/virtual_machine.h"

extern char** environ;

namespace test_support {

struct AlsaVmOptions {
    /// snd-aloop's module options: one card, index 0, one substream on each of its two devices
    /// (so hw:Loopback,0,0 plays into hw:Loopback,1,0, and dmix shares that one substream).
    std::string loopbackOptions = "index=0 pcm_substreams=1";
    int cpus = 1;
    /// Added to what the test gets inside.
    std::vector<std::pair<std::string, std::string>> environment;
    /// Zero: the machine's default.
    std::chrono::seconds limit{0};
};

/// True inside the machine (RAVIK_IN_ALSA_VM set).
inline bool insideAlsaVm() {
    const char* inside = std::getenv("RAVIK_IN_ALSA_VM");
    return inside != nullptr && *inside != '\0';
}

namespace detail {

/// What of the host's environment goes into the machine: the language, the path, the project's
/// and the sanitizers' own settings; nothing that names a host service (a display, a sound
/// server, a bus) the machine cannot reach.
inline bool passedIntoVm(std::string_view name) {
    return name == "PATH" || name == "LANG" || name == "LANGUAGE" || name == "TZ" ||
           name.starts_with("LC_") || name.starts_with("RAVIK_") || name == "ASAN_OPTIONS" ||
           name == "UBSAN_OPTIONS" || name == "LSAN_OPTIONS";
}

inline std::vector<std::pair<std::string, std::string>> vmEnvironment(const AlsaVmOptions& options) {
    std::vector<std::pair<std::string, std::string>> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const std::size_t equals = variable.find('=');
        if (equals != std::string_view::npos && passedIntoVm(variable.substr(0, equals))) {
            environment.emplace_back(variable.substr(0, equals), variable.substr(equals + 1));
        }
    }
    environment.emplace_back("HOME", "/tmp");
    environment.emplace_back("RAVIK_IN_ALSA_VM", "1");
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    return environment;
}

inline void runThisTestInAlsaVm(const AlsaVmOptions& options) {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    vm::Command command;
    command.arguments = {std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + name};
    command.workingDirectory = std::filesystem::current_path();
    command.environment = vmEnvironment(options);
    vm::Machine machine;
    machine.modules = {"snd-aloop " + options.loopbackOptions};
    machine.cpus = options.cpus;
    machine.limit = options.limit;
    const vm::MachineRun run = vm::runInMachine(command, machine);
    if (!run.unavailable.empty()) {
        GTEST_SKIP() << "no virtual machine with a sound card here: " << run.unavailable;
    }
    std::cout << "[ alsa vm  ] " << name << " ran in " << run.elapsed.count() << " ms on " << run.accelerator
              << "\n";
    testing::Test::RecordProperty("vm_milliseconds", static_cast<int>(run.elapsed.count()));
    if (!run.failure.empty()) {
        ADD_FAILURE() << run.report();
        return;
    }
    if (run.out.find("[  SKIPPED ] " + name + " (") != std::string::npos && run.status == 0) {
        GTEST_SKIP() << "skipped inside the virtual machine:\n" << run.out;
    }
    EXPECT_TRUE(run.status == 0 && run.out.find("[       OK ] " + name + " (") != std::string::npos)
        << run.report();
}

}  // namespace detail

/// Inside the machine: true, and the test goes on. Outside: runs this test in the machine, takes
/// its result, and returns false (the test returns then).
inline bool runInAlsaVm(const AlsaVmOptions& options = {}) {
    if (insideAlsaVm()) {
        return true;
    }
    detail::runThisTestInAlsaVm(options);
    return false;
}

}  // namespace test_support
