#pragma once
// Messages of the command-line programs in the user's language (gettext, following the locale).
// The catalogues are found relative to the running executable, so a relocated install and the
// build tree translate alike. The learner-facing spoken texts are not translated.

#include <libintl.h>

namespace cli {

/// Sets the locale from the environment and binds the program's text domain. Call first in main.
void initTranslations(const char* domain, const char* argv0);

/// Binds one more text domain (messages that a library shows, such as the lesson check's) to
/// the catalogues beside the executable, in UTF-8. Messages follow LC_MESSAGES only, so a
/// program that sets no other part of the locale keeps the C rules everywhere else.
void bindMessageDomain(const char* domain, const char* argv0);

}  // namespace cli

/// The translation of a message of the current program's text domain.
inline const char* tr(const char* message) {
    return gettext(message);
}
