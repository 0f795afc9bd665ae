#pragma once
// How the tests' virtual machine runs: on KVM where the host has hardware virtualisation the
// test may use, else emulated by QEMU (TCG: the same machine, several times slower).
// RAVIK_VM_ACCEL=kvm or =tcg chooses by hand.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace test_support::vm {

struct Accelerator {
    std::string name;  ///< QEMU's name: "kvm" or "tcg"
    std::string why;   ///< why this one, for a failure message
};

inline Accelerator chooseAccelerator() {
    const char* chosen = std::getenv("RAVIK_VM_ACCEL");
    if (chosen != nullptr && (std::string(chosen) == "kvm" || std::string(chosen) == "tcg")) {
        return {chosen, "RAVIK_VM_ACCEL"};
    }
    const int kvm = ::open("/dev/kvm", O_RDWR | O_CLOEXEC);
    if (kvm < 0) {
        return {"tcg", std::string("/dev/kvm: ") + std::strerror(errno)};
    }
    ::close(kvm);
    // A paravirtual KVM (PVM, offered inside cloud machines without nested virtualisation) runs
    // only guest kernels built for it, and Debian's is not: it would hang before its first line.
    std::error_code ignored;
    const bool hardware = std::filesystem::exists("/sys/module/kvm_intel", ignored) ||
                          std::filesystem::exists("/sys/module/kvm_amd", ignored);
    if (!hardware && std::filesystem::exists("/sys/module/kvm_pvm", ignored)) {
        return {"tcg", "this host's KVM is paravirtual (kvm_pvm), which cannot boot Debian's kernel"};
    }
    return {"kvm", "/dev/kvm"};
}

}  // namespace test_support::vm
