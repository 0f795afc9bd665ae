#include "platform/run_state.h"

namespace platform {

namespace {

RunState*& installedRun() {
    static RunState* run = nullptr;
    return run;
}

}  // namespace

RunState::RunState() : previous_(installedRun()) {
    installedRun() = this;
}

RunState::~RunState() {
    installedRun() = previous_;
    // Later parts may refer to earlier ones: put them away last made, first gone.
    while (!parts_.empty()) {
        parts_.pop_back();
    }
}

RunState& RunState::current() {
    if (RunState* run = installedRun()) {
        return *run;
    }
    static RunState processRun(nullptr);
    return processRun;
}

}  // namespace platform
