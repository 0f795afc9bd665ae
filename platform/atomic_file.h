#pragma once
// Files written as a whole: the level files, the HTML report, a WAV file, a screen snapshot, the
// build's generated data. The new content goes to a temporary file beside the target and is
// renamed over it only once every byte and the close have succeeded and the data is on the disk,
// so whatever fails on the way (a full disk, a file-size limit, a write error, the program
// killed) a reader finds the old file or the new one, never a part of one.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform {

/// Moves a finished temporary file over the target; true on success, with errno set otherwise.
/// The default is rename(2); a test passes one that fails.
using MoveFile = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;

bool renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

/// How writing a file went: written, or the failure with the errno of the step that failed (0
/// when a MoveFile failed without one) and strerror of it as its message.
using FileWrite = Result<void>;

/// The failure of a write whose step failed with this errno.
Failure<> writeFailure(int error);

/// Writes `bytes` as the whole new content of `target`.
///
/// A regular file, or a name that does not exist yet: the bytes go to "TARGET.PID.N.tmp" in the
/// same folder (created exclusively, N random), are fsynced, and the file is renamed over the
/// target, after which the folder is synced too. A new file gets mode 0666 less the umask, as
/// any new file; a replaced one keeps its permission bits (and its owner and group where this
/// process may set them), as it did when it was overwritten in place. A target that exists but
/// may not be written is refused (EACCES), as opening it for writing would be. A symbolic link is
/// followed: the file it names is replaced and the link stays.
///
/// A FIFO, a terminal, /dev/null or any other existing file that is not regular, and the
/// descriptor names /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N: written directly
/// (a rename there would take the name from the reader, or replace what the shell redirected),
/// each write and the close checked. A folder: EISDIR.
///
/// On failure nothing is left behind: the temporary file is removed and the target untouched.
FileWrite writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                              const MoveFile& move = renameFile);

/// The reason in the user's language: strerror of the failure's errno, or `unknown` (the caller's
/// own word) when there is none.
std::string describeFailure(const Failure<>& failure, const char* unknown);
template <class T>
std::string describeFailure(const Result<T>& result, const char* unknown) {
    return result ? std::string(unknown) : describeFailure(result.failure(), unknown);
}

/// Writes every byte, going on after short writes and interruptions; false with errno set
/// (ENOSPC where a write takes nothing and reports no error).
bool writeAll(int fd, std::string_view bytes);

/// Forces a folder's entries (a file created, renamed or removed in it) to the disk. A failure
/// is ignored: the files themselves are already right, only a power cut could lose the entry.
void syncFolder(const std::filesystem::path& folder);

}  // namespace platform
