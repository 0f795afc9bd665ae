#include "devices/alsa/quiet_alsa_errors.h"

#include <alsa/asoundlib.h>

namespace platform {
namespace {

// ALSA declares its handler as taking printf arguments; they are dropped unread.
void ignoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                     const char* /*fmt*/, ...) {}

}  // namespace

// SDL opens the same libasound that is linked here, so the handler set here is the one its
// probes report through.
QuietAlsaErrors::QuietAlsaErrors() {
    snd_lib_error_set_handler(&ignoreAlsaError);
}

QuietAlsaErrors::~QuietAlsaErrors() {
    snd_lib_error_set_handler(nullptr);
}

}  // namespace platform
