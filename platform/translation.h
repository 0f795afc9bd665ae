#pragma once
// Messages of the command-line programs in the user's language (gettext, following the locale).
// The catalogues are found relative to the running executable, so a relocated install and the
// build tree translate alike. The learner-facing spoken texts are not translated.

#include <libintl.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace cli {

/// The text domain of the messages every program shares (cli/standard_options.h, settings).
inline constexpr const char* SHARED_TEXT_DOMAIN = "ravik-cli";

/// The text domain of what RAVIK itself writes on standard error (app/, platform/, learners/):
/// the ravik program's own domain, bound with bindMessageDomain() by every other program that
/// runs the same code (ravik-headless, ravik-speak), so a message reads alike whichever shows it.
inline constexpr const char* RAVIK_TEXT_DOMAIN = "ravik";

/// Sets the locale from the environment and binds the program's text domain (and the shared one). Call first
/// in main.
void initTranslations(const char* domain, const char* argv0);

/// Binds one more text domain (messages that a library shows, such as the lesson check's) to
/// the catalogues beside the executable, in UTF-8. Messages follow LC_MESSAGES only, so a
/// program that sets no other part of the locale keeps the C rules everywhere else.
void bindMessageDomain(const char* domain, const char* argv0);

/// The (translated) message with each "%s" replaced by the next value, in order. Unlike printf a
/// translation cannot make it read past its values.
std::string fillIn(std::string_view message, std::initializer_list<std::string_view> values);

}  // namespace cli

/// The translation of a message of the current program's text domain.
inline const char* tr(const char* message) {
    return gettext(message);
}

/// The translation of a message of the shared text domain (cli::SHARED_TEXT_DOMAIN).
inline const char* trShared(const char* message) {
    return dgettext(cli::SHARED_TEXT_DOMAIN, message);
}

/// The translation of a message of RAVIK's own text domain (cli::RAVIK_TEXT_DOMAIN).
inline const char* trRavik(const char* message) {
    return dgettext(cli::RAVIK_TEXT_DOMAIN, message);
}

/// Marks a message for translation where it stands in a table; tr() or trShared() looks it up
/// where it is shown.
constexpr const char* trLater(const char* message) {
    return message;
}
