#pragma once
// Runs one command inside a small virtual machine with a real Linux kernel: QEMU boots the test
// kernel (tests/support/alsa_vm/test_kernel.h) with an initramfs made for the run, the host's root
// shared read-only and a writable results folder of the run's own (both by 9p), and the command
// runs there as root in the host's files, with the modules asked for loaded (a sound card, say).
// The machine is killed when it takes longer than the limit, and QEMU dies with the process that
// started it (however that ends), so no machine outlives its test.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/alsa_vm/accelerator.h"
#include "tests/support/alsa_vm/qemu_process.h"
#include "tests/support/alsa_vm/shell_words.h"
#include "tests/support/alsa_vm/test_kernel.h"
#include "tests/support/alsa_vm/work_folder.h"
#include "tests/support/run_program.h"

#ifndef RAVIK_VM_FILES
#error "RAVIK_VM_FILES must name the folder of make-initramfs.sh and init (tests/support/alsa_vm)"
#endif

namespace test_support::vm {

struct Command {
    std::vector<std::string> arguments;  ///< the program (an absolute path) and its arguments
    std::filesystem::path workingDirectory = "/";
    /// All the command gets, and RAVIK_VM_RESULTS: the results folder (see MachineRun::folder).
    std::vector<std::pair<std::string, std::string>> environment;
};

struct Machine {
    /// Modules to load, each as a name and its options ("snd-aloop index=0"); what they need is
    /// loaded before them. Virtio and 9p come first always.
    std::vector<std::string> modules;
    int cpus = 1;
    int memoryMegabytes = 512;
    /// The whole run, boot to power-off; zero: 60 s on KVM, 180 s emulated.
    std::chrono::seconds limit{0};
};

struct MachineRun {
    /// Why no machine could be started here (no QEMU, no test kernel ...); the test skips.
    std::string unavailable;
    /// What went wrong with the machine itself (did not boot, timed out); empty when the command
    /// ran to its end inside, whatever its status.
    std::string failure;
    int status = -1;  ///< the command's exit status
    std::string out;
    std::string err;
    std::string console;  ///< the kernel's and the init's lines
    std::string accelerator;
    std::chrono::milliseconds elapsed{0};
    /// The run's folder, removed with the last copy of the run. Its results/ is shared with the
    /// command, at the same path in the machine, for whatever else the command leaves there.
    std::shared_ptr<const WorkFolder> folder;
    std::filesystem::path results() const {
        return folder ? folder->path() / "results" : std::filesystem::path();
    }

    /// Everything known about the run, for a failure message.
    std::string report() const {
        std::ostringstream text;
        text << "virtual machine (" << accelerator << ", " << elapsed.count() << " ms)";
        if (!failure.empty()) {
            text << ": " << failure;
        } else {
            text << ": the command exited with " << status;
        }
        text << "\n--- standard output ---\n" << out << "\n--- standard error ---\n" << err;
        text << "\n--- console (last lines) ---\n" << lastLines(console, 40);
        return text.str();
    }

  private:
    static std::string lastLines(const std::string& text, int count) {
        std::size_t start = text.size();
        while (start > 0 && count >= 0) {
            start = text.rfind('\n', start - 1);
            if (start == std::string::npos) {
                return text;
            }
            --count;
        }
        return text.substr(start);
    }
};

namespace detail {

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(std::string(path != nullptr ? path : "") + ":/usr/bin:/usr/sbin:/sbin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

/// The machine's processors; RAVIK_VM_CPUS overrides them, to try a test on more.
inline int cpuCount(const Machine& machine) {
    const char* chosen = std::getenv("RAVIK_VM_CPUS");
    const int count = chosen != nullptr ? std::atoi(chosen) : 0;
    return count > 0 ? count : machine.cpus;
}

inline std::string commandScript(const Command& command) {
    std::string script =
        "cd " + shellQuoted(command.workingDirectory.string()) + " || exit 125\nexec /usr/bin/env -i";
    // Appended a piece at a time: GCC 12 at -O3 warns wrongly about " " + a temporary here.
    for (const auto& [name, value] : command.environment) {
        script += ' ';
        script += shellQuoted(name + "=" + value);
    }
    for (const auto& argument : command.arguments) {
        script += ' ';
        script += shellQuoted(argument);
    }
    return script + "\n";
}

/// The folders of the host's /tmp and /run that the command needs (where its program lies and
/// where it runs): the machine has a /tmp and a /run of its own, which would hide them. Each is
/// the folder right beneath /tmp or /run, so that a checkout there is seen whole.
inline std::vector<std::filesystem::path> hiddenHostFolders(const Command& command) {
    std::vector<std::filesystem::path> folders;
    std::vector<std::filesystem::path> needed{command.workingDirectory};
    if (!command.arguments.empty()) {
        needed.push_back(std::filesystem::path(command.arguments.front()).parent_path());
    }
    for (const auto& path : needed) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::weakly_canonical(path, error);
        auto part = absolute.begin();
        if (error || part == absolute.end() || ++part == absolute.end()) {
            continue;
        }
        const std::filesystem::path top = *part;
        if ((top == "tmp" || top == "run") && ++part != absolute.end()) {
            const std::filesystem::path folder = std::filesystem::path("/") / top / *part;
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
                folders.push_back(folder);
            }
        }
    }
    return folders;
}

}  // namespace detail

inline MachineRun runInMachine(const Command& command, const Machine& machine) {
    namespace fs = std::filesystem;
    using namespace std::chrono;
    const auto started = steady_clock::now();
    MachineRun run;
    const Accelerator accelerator = chooseAccelerator();
    run.accelerator = accelerator.name + " (" + accelerator.why + ")";
    const std::string qemu = detail::findProgram("qemu-system-x86_64");
    if (qemu.empty()) {
        run.unavailable = "no qemu-system-x86_64 (Debian package qemu-system-x86)";
        return run;
    }
    const TestKernelSearch kernel = findTestKernel();
    if (!kernel.failure.empty()) {
        run.unavailable = kernel.failure;
        return run;
    }
    run.folder = std::make_shared<const WorkFolder>();
    const WorkFolder& work = *run.folder;
    if (work.path().empty()) {
        run.failure = "cannot make a temporary folder";
        return run;
    }
    const fs::path results = run.results();
    fs::create_directory(results);

    std::vector<std::string> initramfsArguments{kernel.kernel.root.string(),
                                                (work.path() / "initramfs").string(), "virtio_pci",
                                                "9pnet_virtio", "9p"};
    initramfsArguments.insert(initramfsArguments.end(), machine.modules.begin(), machine.modules.end());
    const ProgramRun initramfs =
        runProgram(std::string(RAVIK_VM_FILES) + "/make-initramfs.sh", initramfsArguments, {}, seconds(60));
    if (initramfs.status == 3) {
        run.unavailable = initramfs.err;
        return run;
    }
    if (initramfs.status != 0) {
        run.failure = "cannot make the initramfs: " + initramfs.err;
        return run;
    }
    std::ofstream(results / "vm.conf") << "results_dir=" << shellQuoted(results.string()) << "\n";
    {
        std::ofstream keep(results / "keep");
        for (const auto& folder : detail::hiddenHostFolders(command)) {
            keep << folder.string() << "\n";
        }
    }
    Command inside = command;
    inside.environment.emplace_back("RAVIK_VM_RESULTS", results.string());
    std::ofstream(results / "command.sh") << detail::commandScript(inside);

    const bool kvm = accelerator.name == "kvm";
    std::vector<std::string> arguments{qemu,       "-nodefaults", "-no-user-config",
                                       "-display", "none",        "-no-reboot"};
    const auto add = [&arguments](std::initializer_list<std::string> words) {
        arguments.insert(arguments.end(), words);
    };
    add({"-accel", accelerator.name, "-cpu", kvm ? "host" : "max"});
    add({"-smp", std::to_string(detail::cpuCount(machine)), "-m", std::to_string(machine.memoryMegabytes)});
    add({"-kernel", kernel.kernel.image().string(), "-initrd", (work.path() / "initramfs").string()});
    add({"-append", "console=ttyS0 quiet panic=-1"});
    add({"-chardev", "file,id=console,path=" + qemuOptionValue((work.path() / "console.log").string()),
         "-serial", "chardev:console"});
    // The host's root, read-only; multidevs=remap keeps inode numbers apart across its mounts.
    add({"-fsdev", "local,id=hostroot,path=/,security_model=none,readonly=on,multidevs=remap", "-device",
         "virtio-9p-pci,fsdev=hostroot,mount_tag=hostroot"});
    add({"-fsdev", "local,id=results,security_model=none,path=" + qemuOptionValue(results.string()),
         "-device", "virtio-9p-pci,fsdev=results,mount_tag=results"});
    const seconds limit = machine.limit.count() > 0 ? machine.limit : seconds(kvm ? 60 : 180);
    const pid_t pid = detail::startQemu(arguments, work.path() / "qemu.log");
    if (pid < 0) {
        run.failure = "cannot start " + qemu;
        return run;
    }
    const bool finished = detail::awaitQemu(pid, started + limit, results / "status");
    run.elapsed = duration_cast<milliseconds>(steady_clock::now() - started);
    run.console = detail::readWhole(work.path() / "console.log");
    run.out = detail::readWhole(results / "stdout");
    run.err = detail::readWhole(results / "stderr");
    const std::string qemuLog = detail::readWhole(work.path() / "qemu.log");
    if (!finished) {
        run.failure = fs::exists(results / "booted")
                          ? "the command did not end within " + std::to_string(limit.count()) + " s"
                          : "the machine did not boot within " + std::to_string(limit.count()) + " s";
        run.failure += qemuLog.empty() ? "" : " (QEMU: " + qemuLog + ")";
        return run;
    }
    const std::string status = detail::readWhole(results / "status");
    if (status.empty()) {
        run.failure = "the machine stopped without the command's status" +
                      (qemuLog.empty() ? std::string() : " (QEMU: " + qemuLog + ")");
        return run;
    }
    run.status = std::atoi(status.c_str());
    return run;
}

}  // namespace test_support::vm
