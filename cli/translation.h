#pragma once
// Messages of the command-line programs in the user's language (gettext, following the locale).
// The catalogues are found relative to the running executable, so a relocated install and the
// build tree translate alike. The learner-facing spoken texts are not translated.

#include <libintl.h>

namespace cli {

/// The text domain of the messages every program shares (cli/standard_options.h, settings).
inline constexpr const char* SHARED_TEXT_DOMAIN = "ravik-cli";

/// Sets the locale from the environment and binds the program's text domain (and the shared one). Call first
/// in main.
void initTranslations(const char* domain, const char* argv0);

}  // namespace cli

/// The translation of a message of the current program's text domain.
inline const char* tr(const char* message) {
    return gettext(message);
}
