/*
 * Keeps one observer pointer per run, null until set; setter and getter reach it through the same
 * reference, so a new observer replaces the old.
 */
#include "app/input_observer.h"

#include "platform/run_state.h"

namespace {

/// The observer installed in the current run.
struct InstalledInputObserver {
    InputObserver* observer = nullptr;
};

InputObserver*& installedObserver() {
    return platform::perRun<InstalledInputObserver>().observer;
}

}  // namespace

void setInputObserver(InputObserver* observer) {
    installedObserver() = observer;
}
InputObserver* inputObserver() {
    return installedObserver();
}
