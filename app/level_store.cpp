#include "app/level_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/challenge_view.h"
#include "challenge_texts.h"
#include "cli/translation.h"
#include "learners/level_file.h"

namespace {

const char* questionFileFormat(ChallengeKind kind) {
    switch (kind) {
        case KIND_KANA:
            return "RAVIKk%02d.MON";
        case KIND_ALPHABET:
            return "RAVIKa%02d.MON";
        case KIND_OTHER:
            return "RAVIKo%02d.MON";
    }
    return "RAVIKo%02d.MON";
}

bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

/// Writes all bytes to a descriptor, going on after short writes and interruptions.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

/// Creates a new file beside the target, named after it and this process, so that no two
/// writers share it. Created with mode 0666, so the umask gives it the same permissions as a
/// file that fopen would have created.
int createTemporaryFile(const std::string& target, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

/// After the rename, the directory entry itself must reach the disk for the new level to
/// survive a power cut; a failure here leaves the file correct, so it is not an error.
void syncDirectory(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

LevelStore::LevelStore() : replaceFile_(renameFile) {}

LevelStore::LevelStore(ReplaceFile replaceFile) : replaceFile_(std::move(replaceFile)) {}

const char* LevelStore::levelFileName(ChallengeKind kind) {
    return learners::levelFileName(kind);
}

std::filesystem::path LevelStore::path(ChallengeKind kind) const {
    // In the data folder itself the bare name, as the level files were always opened.
    return folder_ == "." ? std::filesystem::path(levelFileName(kind)) : folder_ / levelFileName(kind);
}

const char* LevelStore::questionFileName(std::int16_t level, ChallengeKind kind) {
    std::snprintf(questionFileNameBuffer_.data(), questionFileNameBuffer_.size(), questionFileFormat(kind),
                  static_cast<int>(level));
    return questionFileNameBuffer_.data();
}

void LevelStore::readLevel(ChallengeKind kind) {
    currentLevel = storedLevel(kind);
}

std::int16_t LevelStore::storedLevel(ChallengeKind kind) const {
    if (const auto unsaved = unsaved_[static_cast<std::size_t>(kind)]) {
        return *unsaved;
    }
    const learners::StoredLevel stored = learners::readLevelFile(path(kind));
    if (stored.missing) {
        return 1;
    }
    return stored.level.value_or(currentLevel);
}

bool LevelStore::writeLevel(ChallengeKind kind) {
    const std::string target = path(kind).string();
    auto& unsaved = unsaved_[static_cast<std::size_t>(kind)];
    const auto fail = [&](const char* reason) {
        unsaved = currentLevel;
        report_->report(cli::fillIn(trRavik("cannot save the level in %s: %s"), {target, reason}));
        return false;
    };
    // A level file that exists but may not be written keeps its level, as opening it for
    // writing would have been refused; the rename below would otherwise replace it anyway.
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
        return fail(std::strerror(errno));
    }
    std::string temporary;
    const int fd = createTemporaryFile(target, temporary);
    if (fd < 0) {
        return fail(std::strerror(errno));
    }
    bool written = writeAll(fd, std::to_string(currentLevel)) && ::fsync(fd) == 0;
    const int writeError = errno;
    written = ::close(fd) == 0 && written;
    if (!written) {
        ::unlink(temporary.c_str());
        return fail(std::strerror(writeError != 0 ? writeError : errno));
    }
    if (!replaceFile_(temporary, target)) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return fail(renameError != 0 ? std::strerror(renameError)
                                     : trRavik("the file could not be replaced"));
    }
    syncDirectory(folder_);
    unsaved.reset();
    return true;
}

void LevelStore::resetLevels(ChallengeView& view) {
    currentLevel = 1;
    writeLevel(KIND_KANA);
    writeLevel(KIND_ALPHABET);
    writeLevel(KIND_OTHER);
    view.showMessage(challenge_texts::LEVELS_CLEARED_MESSAGE);
}
