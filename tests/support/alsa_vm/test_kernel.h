#pragma once
// Where the kernel the tests boot in a virtual machine is: Debian's kernel package, unpacked with
// its module list by scripts/install-deps.sh into /var/cache/ravik-test-kernel/current, or the
// same layout in the folder RAVIK_TEST_KERNEL names.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace test_support::vm {

struct TestKernel {
    std::filesystem::path root;  ///< the unpacked package: boot/ and lib/modules/VERSION/
    std::string version;
    /// The kernel unpacked from its image where install-deps did so (QEMU boots it at once, by
    /// its PVH entry), else the self-extracting image.
    std::filesystem::path image() const {
        std::error_code ignored;
        const std::filesystem::path unpacked = root / "boot" / ("vmlinux-" + version);
        return std::filesystem::exists(unpacked, ignored) ? unpacked : root / "boot" / ("vmlinuz-" + version);
    }
    std::filesystem::path modules() const { return root / "lib" / "modules" / version; }
};

struct TestKernelSearch {
    TestKernel kernel;
    std::string failure;  ///< empty when the kernel is there; otherwise why not
};

inline TestKernelSearch findTestKernel() {
    namespace fs = std::filesystem;
    const char* named = std::getenv("RAVIK_TEST_KERNEL");
    const fs::path root =
        named != nullptr && *named != '\0' ? fs::path(named) : "/var/cache/ravik-test-kernel/current";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root / "lib" / "modules", error)) {
        TestKernel kernel{fs::canonical(root, error), entry.path().filename().string()};
        if (!fs::exists(kernel.image(), error)) {
            return {{}, "the kernel image " + kernel.image().string() + " is missing"};
        }
        if (!fs::exists(kernel.modules() / "modules.dep", error)) {
            return {{}, "the kernel's module list (modules.dep) is missing in " + kernel.modules().string()};
        }
        return {kernel, ""};
    }
    return {{}, "no test kernel in " + root.string() + " (scripts/install-deps.sh --test unpacks it there)"};
}

}  // namespace test_support::vm
