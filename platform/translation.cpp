/*
 * Binds gettext domains to the catalogues found near the running executable and fills values into
 * messages. Both binding functions set the locale before looking for the folder, and without a
 * folder gettext keeps its default directory. Only initTranslations also makes its domain the
 * current one, which plain gettext calls use.
 */
#include "platform/translation.h"

#include <clocale>
#include <filesystem>
#include <system_error>

#include "platform/program_directory.h"

namespace cli {

namespace {

/// share/locale of an install (bin/ or libexec/ravik/ beside share/), or locale/ beside the
/// executable in a build tree.
std::filesystem::path catalogueFolder(const char* argv0) {
    const std::filesystem::path exe = executablePath(argv0);
    const std::filesystem::path here = exe.parent_path();
    std::error_code error;
    // The first existing directory wins: from /opt/x/bin these are /opt/x/bin/locale,
    // /opt/x/share/locale and /opt/share/locale.
    for (const auto& candidate :
         {here / "locale", here / ".." / "share" / "locale", here / ".." / ".." / "share" / "locale"}) {
        if (std::filesystem::is_directory(candidate, error)) {
            return std::filesystem::weakly_canonical(candidate, error);
        }
    }
    return {};
}

}  // namespace

void initTranslations(const char* domain, const char* argv0) {
    std::setlocale(LC_ALL, "");
    const auto folder = catalogueFolder(argv0);
    for (const char* bound : {domain, SHARED_TEXT_DOMAIN}) {
        if (!folder.empty()) {
            bindtextdomain(bound, folder.c_str());
        }
        bind_textdomain_codeset(bound, "UTF-8");
    }
    textdomain(domain);
}

void bindMessageDomain(const char* domain, const char* argv0) {
    std::setlocale(LC_MESSAGES, "");
    const auto folder = catalogueFolder(argv0);
    if (!folder.empty()) {
        bindtextdomain(domain, folder.c_str());
    }
    bind_textdomain_codeset(domain, "UTF-8");
}

std::string fillIn(std::string_view message, std::initializer_list<std::string_view> values) {
    std::string text;
    auto value = values.begin();
    for (std::size_t at = 0; at < message.size();) {
        // An inserted value is not scanned again. Once the values run out "%s" is copied as it
        // stands, so "%s of %s" with the single value 3 gives "3 of %s"; surplus values are
        // ignored.
        if (message.substr(at, 2) == "%s" && value != values.end()) {
            text += *value++;
            at += 2;
        } else {
            text += message[at++];
        }
    }
    return text;
}

}  // namespace cli
