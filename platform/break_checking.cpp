#include "platform/break_checking.h"

#include <atomic>

namespace platform {
namespace {
// MS-DOS starts with BREAK=OFF.
std::atomic<bool> breakCheckingFlag{false};
}  // namespace

bool breakChecking() {
    return breakCheckingFlag.load();
}
void setBreakChecking(bool on) {
    breakCheckingFlag.store(on);
}

}  // namespace platform
