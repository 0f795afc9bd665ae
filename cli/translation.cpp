/*
 * Finds the message catalogues from the executable's own location and points gettext at them. Both
 * entry points share that search, but only initTranslations makes its domain the current one,
 * which tr() reads.
 */
#include "cli/translation.h"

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
    for (const auto& candidate :
         {here / "locale", here / ".." / "share" / "locale", here / ".." / ".." / "share" / "locale"}) {
        if (std::filesystem::is_directory(candidate, error)) {
            // Resolves the ".." steps: /opt/bin/../share/locale becomes /opt/share/locale.
            return std::filesystem::weakly_canonical(candidate, error);
        }
    }
    // An empty path makes the callers skip bindtextdomain, which leaves gettext its default
    // folder.
    return {};
}

}  // namespace

void initTranslations(const char* domain, const char* argv0) {
    std::setlocale(LC_ALL, "");
    const auto folder = catalogueFolder(argv0);
    if (!folder.empty()) {
        bindtextdomain(domain, folder.c_str());
    }
    // Messages come out in UTF-8 whatever character set the locale names.
    bind_textdomain_codeset(domain, "UTF-8");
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

}  // namespace cli
