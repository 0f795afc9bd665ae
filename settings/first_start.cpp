/*
 * Keeps the answer of the first start as a small settings file, in the [section] and key = value
 * form the settings reader takes. The name is checked first, so an existing file costs no write.
 * The hard link that puts the finished text in place then settles the case of a file made between
 * the check and the write.
 */
#include "settings/first_start.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/translation.h"

namespace settings {

std::string firstStartChoicesText(ColourSet colours) {
    return std::string(
               "# Written by RAVIK at the start that made the data folder, from the learner's answer.\n"
               "# ravik.conf and the command line win over it; delete this file to be asked no more\n"
               "# and keep the default colours, or change the value here.\n"
               "[window]\n"
               "colours = ") +
           (colours == ColourSet::HighContrast ? "high-contrast" : "classic") + "\n";
}

platform::Result<void> keepFirstStartColours(const std::filesystem::path& file, ColourSet colours) {
    if (file.empty()) {
        return {};
    }
    std::error_code error;
    // symlink_status() looks at the name itself, so a symbolic link whose target is missing also
    // counts as a file already there and is left alone.
    if (std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found) {
        return {};
    }
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return platform::fail(file.string() + ": " + error.message(), error.value());
    }
    // A hard link instead of a rename: it fails where a file appeared meanwhile, which then stays.
    const auto linkWithoutReplacing = [](const std::filesystem::path& from, const std::filesystem::path& to) {
        const bool linked = ::link(from.c_str(), to.c_str()) == 0;
        const int linkError = errno;
        ::unlink(from.c_str());
        // unlink() may change errno, so the error of link() is saved before it and put back for
        // the caller.
        errno = linkError;
        return linked || linkError == EEXIST;
    };
    const platform::FileWrite written =
        platform::writeFileAtomically(file, firstStartChoicesText(colours), linkWithoutReplacing);
    if (!written) {
        return platform::fail(file.string() + ": " + platform::describeFailure(written, tr("unknown error")),
                              written.failure().errorNumber);
    }
    return {};
}

}  // namespace settings
