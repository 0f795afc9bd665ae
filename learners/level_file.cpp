/*
 * Ties a challenge kind to the name of its level file and reads such a file back. readLevelFile
 * keeps three outcomes apart: no file, a file without a readable integer, and a level.
 */
#include "learners/level_file.h"

#include <system_error>

#include "platform/dos_text.h"
#include "platform/translation.h"

namespace learners {

const char* levelFileName(ChallengeKind kind) {
    switch (kind) {
        case KIND_KANA:
            return "ravikk.lvl";
        case KIND_ALPHABET:
            return "ravika.lvl";
        case KIND_OTHER:
            return "raviko.lvl";
        case KIND_DRILL:
            // No level file: nothing asks for one (see hasLevels).
            break;
        case KIND_WORDS:
            return "ravikw.lvl";
    }
    return "raviko.lvl";
}

StoredLevel readLevelFile(const std::filesystem::path& path) {
    StoredLevel stored;
    std::error_code error;
    // symlink_status does not follow a link, so a dangling link counts as present, not as missing.
    // The error_code overload keeps a failed lookup from throwing.
    const auto status = std::filesystem::symlink_status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        stored.missing = true;
        return stored;
    }
    if (const auto text = platform::readDosTextFile(path)) {
        if (const auto number = platform::parseCInteger(*text, 0)) {
            // No range check here: 65537 comes out as 1, and zero or a negative number is passed
            // on to the caller.
            stored.level = platform::low16(number->value);
        }
    }
    return stored;
}

const char* describeIntruder(platform::Intruder intruder) {
    switch (intruder) {
        case platform::Intruder::SYMBOLIC_LINK:
            return trRavik("a symbolic link");
        case platform::Intruder::FIFO:
            return trRavik("a FIFO");
        case platform::Intruder::DEVICE:
            return trRavik("a device");
        case platform::Intruder::SOCKET:
            return trRavik("a socket");
        case platform::Intruder::NONE:
            break;
    }
    return "";
}

}  // namespace learners
