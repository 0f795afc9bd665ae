// Every test process starts with SDL's dummy audio driver, so that no test plays on the machine's
// sound card; a test that wants another driver sets SDL_AUDIODRIVER itself. (A test property
// cannot carry this: CTest's discovered tests keep only the first variable of a list.)

#include <cstdlib>

namespace {

const bool dummyAudioDriver = [] { return ::setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();

}  // namespace
