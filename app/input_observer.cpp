#include "app/input_observer.h"

namespace {
InputObserver* installedObserver = nullptr;
}  // namespace

void setInputObserver(InputObserver* observer) { installedObserver = observer; }
InputObserver* inputObserver() { return installedObserver; }
