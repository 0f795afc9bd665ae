#include "display/display_observer.h"

namespace {
DisplayObserver* installedObserver = nullptr;
}

void setDisplayObserver(DisplayObserver* observer) {
    installedObserver = observer;
}

DisplayObserver* displayObserver() {
    return installedObserver;
}
