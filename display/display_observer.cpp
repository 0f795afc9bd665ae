/*
 * Keeps one observer pointer, not owned, in per-run state; setter and getter reach it through the
 * same reference, so installing another observer replaces the first.
 */
#include "display/display_observer.h"

#include "platform/run_state.h"

namespace {

/// The observer installed in the current run.
struct InstalledDisplayObserver {
    DisplayObserver* observer = nullptr;
};

DisplayObserver*& installedObserver() {
    return platform::perRun<InstalledDisplayObserver>().observer;
}

}  // namespace

void setDisplayObserver(DisplayObserver* observer) {
    installedObserver() = observer;
}
DisplayObserver* displayObserver() {
    return installedObserver();
}
